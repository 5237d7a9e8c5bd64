# Turns a program's --help text into a manual page (roff with the man macros),
# so that the page and --help cannot drift apart. The text's layout carries
# its structure:
#   line 1            "NAME VERSION: what it is"
#   "Heading:"        at the margin starts a section; "Usage:" is the synopsis
#   2 spaces          a term; terms in a row share the description below them
#   4 spaces          the description of the terms above, else a paragraph
#   6 or more         a row kept as written (tables, syntax)
#   blank line        a paragraph break
# Variables (-v): section (1 by default), source ("Dotsmith"), see_also
# ("dotsmith(1) ...").

function escape(text) {
    gsub(/\\/, "\\\\e", text)
    gsub(/-/, "\\\\-", text)
    if (text ~ /^[.']/) text = "\\&" text
    return text
}

function bold(text) { return "\\fB" escape(text) "\\fR" }

# Terms that got no description are lines of their own (the synopsis).
function flush_bare_terms(    i) {
    for (i = 1; i <= term_count; ++i) print bold(terms[i]) "\n.br"
    term_count = 0
}

function end_rows() {
    if (in_rows) print ".fi"
    in_rows = 0
}

# Called before any text that describes: opens the pending terms'
# description or a new paragraph after a blank line.
function begin_body(    i) {
    if (term_count > 0) {
        print ".TP\n" bold(terms[1])
        for (i = 2; i <= term_count; ++i) print ".TQ\n" bold(terms[i])
        term_count = 0
        in_term = 1
    } else if (blank) {
        print in_term ? ".IP" : ".PP"
    }
    blank = 0
}

BEGIN {
    if (section == "") section = 1
    if (source == "") source = "Dotsmith"
}

NR == 1 {
    colon = index($0, ": ")
    split(substr($0, 1, colon - 1), title, " ")
    printf ".TH %s %s \"\" \"%s %s\" \"User Commands\"\n", toupper(title[1]), section, source, title[2]
    print ".SH NAME\n" escape(title[1]) " \\- " escape(substr($0, colon + 2))
    next
}

/^[^ ].*:$/ {
    flush_bare_terms()
    end_rows()
    heading = substr($0, 1, length($0) - 1)
    print ".SH " (heading == "Usage" ? "SYNOPSIS" : toupper(heading))
    in_term = 0
    blank = 0
    next
}

/^$/ {
    flush_bare_terms()
    end_rows()
    blank = 1
    next
}

/^      / {
    if (!in_rows) {
        begin_body()
        print ".nf"
        in_rows = 1
    }
    print escape(substr($0, 7))
    next
}

/^    / {
    end_rows()
    begin_body()
    print escape(substr($0, 5))
    next
}

/^  [^ ]/ {
    end_rows()
    terms[++term_count] = substr($0, 3)
    blank = 0
    next
}

{
    flush_bare_terms()
    end_rows()
    if (in_term || blank) print ".PP"
    in_term = 0
    blank = 0
    print escape($0)
}

END {
    flush_bare_terms()
    end_rows()
    if (see_also == "") exit
    print ".SH SEE ALSO"
    count = split(see_also, pages, " ")
    for (i = 1; i <= count; ++i) {
        open = index(pages[i], "(")
        print ".BR " substr(pages[i], 1, open - 1) " " substr(pages[i], open) (i < count ? " ," : "")
    }
}
