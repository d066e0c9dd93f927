# Finds NTL and the GMP it is built on. Debian ships neither a CMake nor a
# pkg-config file for NTL, so look for the header and the libraries by name.
#   NTL_FOUND, NTL::NTL (imported target carrying GMP as well)

find_path(NTL_INCLUDE_DIR NTL/ZZ.h)
find_library(NTL_LIBRARY ntl)
find_library(GMP_LIBRARY gmp)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(NTL DEFAULT_MSG NTL_LIBRARY NTL_INCLUDE_DIR GMP_LIBRARY)

if(NTL_FOUND AND NOT TARGET NTL::NTL)
  find_package(Threads REQUIRED)
  add_library(NTL::NTL UNKNOWN IMPORTED)
  set_target_properties(NTL::NTL PROPERTIES
    IMPORTED_LOCATION "${NTL_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${NTL_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "${GMP_LIBRARY};Threads::Threads")
endif()
mark_as_advanced(NTL_INCLUDE_DIR NTL_LIBRARY GMP_LIBRARY)
