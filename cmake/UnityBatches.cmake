# Unity batches: the sources of one folder are compiled together, a batch of about
# TF_UNITY_BATCH_BYTES of source at a time, so the precompiled header is loaded and the
# templates a folder shares are instantiated, optimised and described once per batch
# instead of once per file. Batches never cross a folder, so a file's neighbours in a
# batch are the files it is usually edited with; a touched file rebuilds its batch only.
#
# A file's internal helpers (anonymous namespace, static functions) share a batch with
# its neighbours: give them names specific to the file. -DTF_UNITY=OFF compiles every
# file on its own (to check a file includes what it uses, or to chase a name clash).
option(TF_UNITY "Compile each folder's sources in batches" ON)
set(TF_UNITY_BATCH_BYTES 90000 CACHE STRING "Source bytes per unity batch")

function(tf_unity_batches target)
  if(NOT TF_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(target_dir ${target} SOURCE_DIR)
  set(batches 0)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${target_dir}")
    if(NOT EXISTS "${path}")
      continue() # generated (moc, resources): compiled on its own
    endif()
    get_filename_component(key "${path}" DIRECTORY)
    # The grids' column short forms come in two sets with the same names (the document
    # queries' and the statistics'); a file that opens one set is batched apart from the
    # files that open the other.
    file(STRINGS "${path}" opened REGEX "using namespace (querycols|statscols)")
    if(opened MATCHES "statscols")
      string(APPEND key ":stats")
    elseif(opened MATCHES "querycols")
      string(APPEND key ":query")
    endif()
    string(MD5 key "${key}")
    file(SIZE "${path}" size)
    # The key's open batch, or a new one when it would grow past the limit.
    if(DEFINED batch_${key})
      math(EXPR after "${bytes_${key}} + ${size}")
      if(after GREATER TF_UNITY_BATCH_BYTES)
        unset(batch_${key})
      endif()
    endif()
    if(NOT DEFINED batch_${key})
      math(EXPR batches "${batches} + 1")
      set(batch_${key} ${batches})
      set(bytes_${key} 0)
    endif()
    math(EXPR bytes_${key} "${bytes_${key}} + ${size}")
    set_source_files_properties("${path}" TARGET_DIRECTORY ${target}
                                PROPERTIES UNITY_GROUP "batch${batch_${key}}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # A batch includes its sources, so a source's file-local type used by a type of the
  # global namespace looks to the compiler as if it came from a header.
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endfunction()
