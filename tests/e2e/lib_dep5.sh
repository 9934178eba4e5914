# SPDX-License-Identifier: MIT
# The machine-readable Debian copyright format (DEP-5), checked as far as a packager's tools read
# it. Source it from bash:  . "$(dirname "$0")/lib_dep5.sh"
#
#   dep5_fault FILE   prints the first way FILE breaks the format and fails; prints nothing and
#                     succeeds when the format holds: a plain file, not a link; paragraphs of
#                     "Field: value" lines and indented continuation lines, blank lines only
#                     between paragraphs (" ." inside a field), no field twice in a paragraph;
#                     first the header with the format's URL, then Files paragraphs with Files,
#                     Copyright and License, and stand-alone License paragraphs; every licence a
#                     Files paragraph names has its text in the file.

DEP5_FORMAT=https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/

dep5_fault() {
    local file=$1
    if [ -L "$file" ] || ! [ -f "$file" ]; then
        echo "$file is not a plain file"
        return 1
    fi
    awk -v format="$DEP5_FORMAT" -v name="$file" '
        function fault(what) { print name ": " what; bad = 1; exit 1 }
        function fault_at(what) { fault("line " FNR ": " what) }
        # Ends the paragraph that began at line `start`, if any, and checks it as a whole.
        function close_paragraph() {
            if (!fields)
                return
            paragraphs++
            if (paragraphs == 1) {
                if ("files" in value)
                    fault("no header paragraph before the Files paragraph of line " start)
            } else if ("files" in value) {
                if (!("copyright" in value) || !("license" in value))
                    fault("the Files paragraph from line " start " lacks Copyright or License")
                files++
                named[value["license"]] = start
                if (text["license"])
                    texts[value["license"]] = 1
            } else if ("license" in value) {
                if (!text["license"])
                    fault("the License paragraph from line " start " has no licence text")
                texts[value["license"]] = 1
            } else
                fault("the paragraph from line " start " is neither a Files nor a License one")
            fields = 0
            delete value
            delete text
        }
        FNR == 1 && $0 != "Format: " format { fault_at("the file does not start with Format: " format) }
        /^$/ { close_paragraph(); next }
        /^[ \t]+$/ { fault_at("a line of blanks: a blank line in a field is written \" .\"") }
        /^[ \t]/ {
            if (!fields)
                fault_at("a continuation line with no field above it")
            text[field] = 1
            next
        }
        /^[^#: \t-][^: \t]*:/ {
            if (!fields)
                start = FNR
            field = tolower(substr($0, 1, index($0, ":") - 1))
            if (field in value)
                fault_at("the field " field " twice in one paragraph")
            line = substr($0, index($0, ":") + 1)
            gsub(/^[ \t]+|[ \t]+$/, "", line)
            value[field] = line
            fields++
            next
        }
        { fault_at("neither a field, a continuation nor a blank line") }
        END {
            if (bad)
                exit 1
            close_paragraph()
            if (paragraphs == 0)
                fault("empty")
            if (!files)
                fault("no Files paragraph")
            for (licence in named)
                if (!(licence in texts))
                    fault("the licence " licence " of line " named[licence] " has no text")
        }' "$file"
}
