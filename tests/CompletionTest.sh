#!/usr/bin/env bash
# Calls the bash completion function of uxa as bash would for a command line typed so
# far, once with "=" in COMP_WORDBREAKS (bash's default: "--type=ad" arrives as
# "--type" "=" "ad") and once without, and checks the words offered for the last token.
# Usage: CompletionTest.sh path/to/completion/uxa
set -u
export LC_ALL=C # a fixed sort order for the expected rows
# shellcheck source=/dev/null
source "$1" || exit 1
function=$(complete -p uxa | sed -n 's/.*-F \([^ ]*\).*/\1/p')
[[ -n $function ]] || { echo "no completion function registered for uxa"; exit 1; }

scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" && touch notes.csv && mkdir plays || exit 1

# Prints, sorted, what the last token of line $1 would become with each reply.
# $2 is 1 when "=" breaks words.
complete_line() {
    local line=$1 split=$2 word
    local -a typed words=()
    read -ra typed <<<"$line"
    [[ $line == *' ' ]] && typed+=('')
    for word in "${typed[@]}"; do
        if ((split)) && [[ $word == *=* ]]; then
            words+=("${word%%=*}" '=')
            [[ -n ${word#*=} ]] && words+=("${word#*=}")
        else
            words+=("$word")
        fi
    done
    local last=${typed[${#typed[@]} - 1]} kept=
    ((split)) && [[ $last == *=* ]] && kept=${last%=*}=
    COMP_WORDS=("${words[@]}") COMP_CWORD=$((${#words[@]} - 1))
    COMP_LINE=$line COMP_POINT=${#line}
    "$function" uxa "${words[COMP_CWORD]}" "${words[COMP_CWORD - 1]}" 2>/dev/null
    local reply
    for reply in "${COMPREPLY[@]}"; do printf '%s\n' "$kept$reply"; done | sort | xargs
}

# command line typed so far | the words offered for its last token
cases=(
    'uxa --type=|--type=addition --type=division --type=mixed --type=multiplication --type=subtraction'
    'uxa --type=mu|--type=multiplication'
    'uxa --type s|subtraction'
    'uxa -t d|division'
    'uxa --ty|--type='
    'uxa --hints=e|--hints=extra'
    'uxa -H |extra none standard'
    'uxa -n 1|10'
    'uxa --terms=|--terms=10 --terms=2 --terms=3 --terms=4 --terms=5 --terms=6 --terms=7 --terms=8 --terms=9'
    'uxa --record=|--record=notes.csv --record=plays'
    'uxa -r n|notes.csv'
    'uxa --report=p|--report=plays'
    'uxa --review=|--review=notes.csv --review=plays'
    'uxa --re|--record= --report= --review='
    'uxa --w|--worksheet='
    'uxa -|--facts= --fluent= --help --hints= --host= --level= --listen= --numbers= --places= --practice= --record= --report= --review= --seed= --serve= --terms= --tls-cert= --tls-key= --type= --version --worksheet= -H -P -V -h -k -l -n -p -r -s -t'
    'uxa --pr|--practice='
    'uxa --fa|--facts='
    'uxa --facts=|'
    'uxa --practice=|--practice=notes.csv --practice=plays'
    'uxa --numbers=f|--numbers=fractions'
    'uxa --numbers=fraction|--numbers=fractions'
    'uxa -t add|addition'
    'uxa -k |decimals fractions whole'
    'uxa --numbers=decimals --places=|--places=1 --places=2 --places=3'
    'uxa --level=|'
    'uxa -s |'
    'uxa --type=mixed -H e|extra'
    'uxa n|'
    'uxa --se|--seed= --serve='
    'uxa --serve=|--serve=plays'
    'uxa --serve p|plays'
    'uxa --serve=n|'
    'uxa --serve=class --l|--level= --listen='
    'uxa --serve=plays --listen=|'
    'uxa --serve=class --h|--help --hints= --host='
    'uxa --serve=plays --host=|'
    'uxa --tls|--tls-cert= --tls-key='
    'uxa --tls-cert=|--tls-cert=notes.csv --tls-cert=plays'
    'uxa --tls-key n|notes.csv'
)

failures=0
for row in "${cases[@]}"; do
    line=${row%%|*} expected=${row#*|}
    for split in 1 0; do
        got=$(complete_line "$line" "$split")
        if [[ $got != "$expected" ]]; then
            printf 'FAIL "%s" (= breaks words: %s)\n  expected: %s\n  got:      %s\n' \
                "$line" "$split" "$expected" "$got"
            failures=$((failures + 1))
        fi
    done
done
((failures == 0))
