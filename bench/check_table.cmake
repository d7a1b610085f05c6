# Checks that a benchmark run wrote its Markdown table: cmake -DTABLE=FILE -P check_table.cmake
file(READ "${TABLE}" table)
foreach(expected "## Targets" "Resting size" "| Open, " "| Find (missing word) |" "| one key at line 1"
                 "| Open, 0.20 MB UTF-8 |" "lines UTF-8 | under 2 ms median |" "| peak memory after Open, "
                 "| peak memory of Validate, " "| Ctrl+End after typing at line 1, 0.20 MB |"
                 "| Validate, 0.30 MB document | finishes within 3 GiB peak | finished in "
                 "## The very large document" "| Open, 0.20 MB dense records, processor time |"
                 "| Validate, 0.20 MB catalogue, processor time |" "| peak above the resting size, Save as, 0.30 MB"
                 "## Against libxml2's streaming reader"
                 "| the window's longest pause during Validate, 0.20 MB | at most 50 ms |"
                 "| Esc to the window idle, Save as, 0.20 MB |"
                 "| the slowest of 3 keystrokes at line 1 after Config, " "## The window's pauses")
  string(FIND "${table}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${TABLE} lacks \"${expected}\"")
  endif()
endforeach()
