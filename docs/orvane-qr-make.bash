# bash completion for orvane-qr-make
_orvane_qr_make()
{
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    case $prev in
        --format)
            COMPREPLY=($(compgen -W 'png svg pdf eps utf8 bmp jpg' -- "$cur"))
            return ;;
        --level)
            COMPREPLY=($(compgen -W 'L M Q H' -- "$cur"))
            return ;;
        -o|--output)
            COMPREPLY=($(compgen -f -X '!*.@(png|svg|pdf|eps|txt|bmp|jpg|jpeg|PNG|SVG|PDF|EPS|TXT|BMP|JPG|JPEG)' -- "$cur") $(compgen -d -- "$cur") -)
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
shopt -s extglob
complete -F _orvane_qr_make orvane-qr-make
