# The user manual: Resources/manual/manual.html, turned into help.pdf by the
# small build-time tool manual-builder. The PDF lands in the build's Resources
# folder beside the pictures, where Help > Help looks for it, and is installed
# with them. manual-builder itself is a build tool and is not installed.

if(NOT TARGET Qt6::Gui)
    find_package(Qt6 REQUIRED COMPONENTS Gui)
endif()

if(NOT DEFINED TREVALLONIX_RESOURCES_DIR)
    set(TREVALLONIX_RESOURCES_DIR "${CMAKE_BINARY_DIR}/Resources")
endif()

get_filename_component(_trevallonix_manual_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(TREVALLONIX_MANUAL_SOURCE "${_trevallonix_manual_root}/Resources/manual/manual.html")
set(TREVALLONIX_MANUAL_CONFIGURED "${CMAKE_CURRENT_BINARY_DIR}/manual/manual.html")
set(TREVALLONIX_MANUAL_PDF "${TREVALLONIX_RESOURCES_DIR}/help.pdf")

# Facts that the build knows and the manual states: the version, written as the
# About window writes it (the minor number in at least two digits), and the
# maker's addresses. Without them the manual simply leaves them out.
set(TREVALLONIX_MANUAL_SUBTITLE "User Manual")
if(NOT "${TREVALLONIX_MAJOR_VERSION}" STREQUAL "" AND NOT "${TREVALLONIX_MINOR_VERSION}" STREQUAL "")
    set(_trevallonix_manual_minor "${TREVALLONIX_MINOR_VERSION}")
    string(LENGTH "${_trevallonix_manual_minor}" _trevallonix_manual_minor_digits)
    if(_trevallonix_manual_minor_digits LESS 2)
        set(_trevallonix_manual_minor "0${_trevallonix_manual_minor}")
    endif()
    set(TREVALLONIX_MANUAL_SUBTITLE
        "User Manual for version ${TREVALLONIX_MAJOR_VERSION}.${_trevallonix_manual_minor}")
endif()
set(TREVALLONIX_MANUAL_CONTACT "")
if(NOT "${TREVALLONIX_VENDOR_MAIL}" STREQUAL "" AND NOT "${TREVALLONIX_VENDOR_WEBSITE}" STREQUAL "")
    set(TREVALLONIX_MANUAL_CONTACT
        "<p>The e-mail address is <b>${TREVALLONIX_VENDOR_MAIL}</b> and the web site <b>${TREVALLONIX_VENDOR_WEBSITE}</b>.</p>")
endif()
configure_file("${TREVALLONIX_MANUAL_SOURCE}" "${TREVALLONIX_MANUAL_CONFIGURED}" @ONLY)

add_executable(manual-builder "${_trevallonix_manual_root}/tools/manual-builder/main.cpp")
target_link_libraries(manual-builder PRIVATE Qt6::Gui)
target_compile_features(manual-builder PRIVATE cxx_std_20)
target_compile_definitions(manual-builder PRIVATE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(manual-builder PRIVATE -Wall -Wextra)
endif()
# Keep the build tool out of bin/, which holds the program alone.
set_target_properties(manual-builder PROPERTIES
    AUTOMOC OFF
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")

add_custom_command(
    OUTPUT "${TREVALLONIX_MANUAL_PDF}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${TREVALLONIX_RESOURCES_DIR}"
    COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen
            "$<TARGET_FILE:manual-builder>" "${TREVALLONIX_MANUAL_CONFIGURED}" "${TREVALLONIX_MANUAL_PDF}"
    DEPENDS "${TREVALLONIX_MANUAL_SOURCE}" "${TREVALLONIX_MANUAL_CONFIGURED}" manual-builder
    COMMENT "Building the user manual help.pdf"
    VERBATIM)

add_custom_target(manual ALL DEPENDS "${TREVALLONIX_MANUAL_PDF}")

# Installed, the manual sits in the program's data folder beside the
# pictures, where the program looks for it.
if(DEFINED TREVALLONIX_DATA_DIR)
    set(_trevallonix_manual_destination "${TREVALLONIX_DATA_DIR}")
else()
    set(_trevallonix_manual_destination Resources)
endif()
install(FILES "${TREVALLONIX_MANUAL_PDF}" DESTINATION "${_trevallonix_manual_destination}")
