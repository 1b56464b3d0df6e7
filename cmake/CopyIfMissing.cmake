# cmake -DSRC=file -DDST=file -P CopyIfMissing.cmake
# Lays a supplied file into the program folder only when none is there yet, so
# that a rebuild never overwrites the data a user has entered.
if(NOT EXISTS "${DST}")
  get_filename_component(dir "${DST}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${SRC}" "${DST}")
endif()
