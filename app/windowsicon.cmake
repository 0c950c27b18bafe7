# Windows' forms of packaging/korvane.svg, made at build time: PNG images of the common icon sizes
# (korvane_icon_images in korvane_icon_folder, built by the target korvane_icon_images), the
# multi-size korvane.ico made of them, and korvane.rc, which gives the executable that icon and
# its version information; korvane_manifest.rc gives it its application manifest
# (korvane.manifest.in).
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)
set(svg "${PROJECT_SOURCE_DIR}/packaging/korvane.svg")
set(korvane_icon_folder "${CMAKE_CURRENT_BINARY_DIR}/icon")
set(korvane_icon_images)
set(ico_parts)
foreach(size 16 20 24 32 40 48 64 128 256)
  set(image "${korvane_icon_folder}/korvane-${size}.png")
  add_custom_command(OUTPUT "${image}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${korvane_icon_folder}"
    COMMAND "${RSVG_CONVERT}" --width=${size} --height=${size} --output "${image}" "${svg}"
    DEPENDS "${svg}" VERBATIM)
  list(APPEND korvane_icon_images "${image}")
  # The largest size is kept as PNG, as Windows reads it; the others as bitmaps.
  if(size EQUAL 256)
    list(APPEND ico_parts "--raw=${image}")
  else()
    list(APPEND ico_parts "${image}")
  endif()
endforeach()
set(ico "${CMAKE_CURRENT_BINARY_DIR}/korvane.ico")
add_custom_command(OUTPUT "${ico}"
  COMMAND "${ICOTOOL}" --create --output "${ico}" ${ico_parts}
  DEPENDS ${korvane_icon_images} VERBATIM)
add_custom_target(korvane_icon_images DEPENDS ${korvane_icon_images} "${ico}")

set(KORVANE_ICO "${ico}")
configure_file(korvane.rc.in korvane.rc @ONLY)
set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/korvane.rc" PROPERTIES
  OBJECT_DEPENDS "${ico}")

# The manifest as resource 1 of type RT_MANIFEST (24), which Windows reads when it starts the
# program; the probed copy of the program (tests/) carries it too.
set(manifest "${CMAKE_CURRENT_BINARY_DIR}/korvane.manifest")
configure_file(korvane.manifest.in "${manifest}" @ONLY)
set(manifest_rc "${CMAKE_CURRENT_BINARY_DIR}/korvane_manifest.rc")
file(CONFIGURE OUTPUT "${manifest_rc}" CONTENT "1 24 \"@manifest@\"\n" @ONLY)
set_source_files_properties("${manifest_rc}" PROPERTIES OBJECT_DEPENDS "${manifest}")
target_sources(korvane PRIVATE "${manifest_rc}")
