# Writes the manual page of ksvtool from its own help (cmake -P), so that the page lists every
# command family the build has. KSVTOOL: the executable; VERSION; OUTPUT: the page to write.
execute_process(COMMAND ${KSVTOOL} --help
  OUTPUT_VARIABLE help
  RESULT_VARIABLE result
  ENCODING UTF-8)
if(NOT result EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "ksvtool --help gave no help (${result})")
endif()

# The usage lines up to the first blank line describe the tool; the rest lists the commands.
string(FIND "${help}" "\n\n" split)
string(SUBSTRING "${help}" 0 ${split} head)
math(EXPR rest_start "${split} + 2")
string(SUBSTRING "${help}" ${rest_start} -1 commands)

# Roff: a backslash is written \e; a line must not start with a dot or an apostrophe.
function(roff_text out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
string(REGEX REPLACE "^Usage: [^\n]*\n" "" description "${head}")
roff_text(description "${description}")
roff_text(commands "${commands}")

file(WRITE ${OUTPUT} ".TH KSVTOOL 1 \"March 2026\" \"Kestrave ${VERSION}\" \"User Commands\"
.SH NAME
ksvtool \\- command-line front end to Kestrave's ZIP and split-container engines
.SH SYNOPSIS
.B ksvtool
.I COMMAND SUB-COMMAND
.RI [ OPTION ...]
.IR OPERAND ...
.br
.B ksvtool
.I COMMAND
.B \\-\\-help
.SH DESCRIPTION
${description}
.PP
Each command family and its sub-commands, as
.B ksvtool \\-\\-help
lists them:
.SH COMMANDS
.nf
${commands}
.fi
.SH EXIT STATUS
0 when the operation succeeded, 1 when it failed (messages on standard error),
2 for a usage error.
.SH ENVIRONMENT
.B KESTRAVE_PLATFORM=simulated
and
.B KESTRAVE_DRIVES
give the drive table DOS paths are converted through; see
.BR kestrave (1).
.SH SEE ALSO
.BR kestrave (1)
")
