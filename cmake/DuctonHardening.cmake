# What Debian asks of a program it ships: the hardening flags of dpkg-buildflags in every
# optimised build (a Debug build has no optimiser for _FORTIFY_SOURCE to work with), and no
# .comment section in what is installed.
option(DUCTON_HARDENING "Build optimised code with Debian's hardening flags" ON)
# 1 where the flags apply (a generator expression: the configuration is known at build time).
set(DUCTON_HARDENED "$<AND:$<BOOL:${DUCTON_HARDENING}>,$<NOT:$<CONFIG:Debug>>>")
add_compile_options("$<${DUCTON_HARDENED}:-fstack-protector-strong>"
                    "$<${DUCTON_HARDENED}:-U_FORTIFY_SOURCE>"
                    "$<${DUCTON_HARDENED}:-D_FORTIFY_SOURCE=2>")
add_link_options("$<${DUCTON_HARDENED}:LINKER:-z,relro,-z,now>")

# ducton_install_program(TARGET): installs the program into bin/ without the compilers'
# .comment section, which tells its user nothing.
function(ducton_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION bin)
  install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/$<TARGET_FILE_NAME:${target}>\"
    COMMAND_ERROR_IS_FATAL ANY)")
endfunction()
