# bash completion for orvane-qr-make; it changes no shell option.
_orvane_qr_make()
{
    local cur prev name
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    COMPREPLY=()
    case $prev in
        --format)
            COMPREPLY=($(compgen -W 'png svg pdf eps utf8 bmp jpg' -- "$cur"))
            return ;;
        --level)
            COMPREPLY=($(compgen -W 'L M Q H' -- "$cur"))
            return ;;
        -o|--output)
            # Folders, and files whose names a format goes by, in any case.
            while IFS= read -r name; do
                if [[ -d $name ]]; then
                    COMPREPLY+=("$name")
                else
                    case ${name,,} in
                        *.png|*.svg|*.pdf|*.eps|*.txt|*.bmp|*.jpg|*.jpeg) COMPREPLY+=("$name") ;;
                    esac
                fi
            done < <(compgen -f -- "$cur")
            [[ -z $cur ]] && COMPREPLY+=(-)
            compopt -o filenames 2>/dev/null
            return ;;
        --input)
            COMPREPLY=($(compgen -f -- "$cur"))
            return ;;
        --scale|--margin|--dpi|--size|--fg|--bg)
            return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '-o --output --format --scale --level --margin --eci --fg --bg
            --dpi --size --invert --symbol --verify --batch --input --version --help' -- "$cur"))
    fi
}
complete -F _orvane_qr_make orvane-qr-make
