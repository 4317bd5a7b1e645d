# SPDX-License-Identifier: GPL-3.0-or-later
# zembrin_export_folder(<target>): the target's users find the headers of the target's own folder
# and of no other. Sources include "folder/Header.h" from the project root, and the root holds
# every folder; so each library exports a directory of its own that holds one link, to its
# folder. A header is then found only through a library that is linked, and the libraries link
# down the tiers of docs/architecture.md: an include that points the wrong way does not compile.
# Two libraries of one folder (web's exchange and its fetch) export the same folder.
#
# The test programs, fuzz/, bench/ and tools/ stand above every library and see the whole root.
function(zembrin_export_folder target)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(exported ${PROJECT_BINARY_DIR}/exports/${folder})
  # Made anew at each configure, so that a moved checkout does not export its old place.
  file(MAKE_DIRECTORY ${exported})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${exported}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${exported})
endfunction()
