# bash completion for ducton-batch. One line per option in _ducton_batch_options, in the
# order of ducton-batch --help; options that take a value are completed in the case below.

_ducton_batch_options="--job --hz --msec --path --values --save-job --draw --bmp --png --frd
  --frd-cone --frd-pipe --zma --re --figures --limits --ref-band --peak-top --help --version
  --overlay --overlay-shift --fit-zma --fit-range --added-mass --box-volume --fit-zma2 --vas
  --build-sheet --width --panel --runs
  --optimize --vary --max-volume --max-peak --max-dip --max-exit-velocity --target-f3 --seed
  --budget --progress --front --threads --shard"
_ducton_batch_draw="response excursion impedance delay conepipe throat bold wipe hz10 hz20
  hz100 msec10 msec20 msec40"

# The word being completed and the one before it as the command line has them: bash splits
# "--vary length=1:3,th" at '=' and ':' into five words, while the value is one. Sets cur, prev
# and lead, the part of cur before the last of bash's word breaks, which a reply leaves out.
_ducton_batch_words() {
  local line=${COMP_LINE:0:COMP_POINT} words
  read -ra words <<<"$line"
  [[ -z $line || $line == *[[:space:]] ]] && words+=("")
  cur=${words[${#words[@]} - 1]}
  prev=
  ((${#words[@]} >= 2)) && prev=${words[${#words[@]} - 2]}
  if [[ $cur == --*=* ]]; then  # --opt=value
    prev=${cur%%=*}
    cur=${cur#*=}
  fi
  local word=${COMP_WORDS[COMP_CWORD]}
  [[ $word == [$COMP_WORDBREAKS]* ]] && word=
  lead=${cur%"$word"}
}

_ducton_batch() {
  local cur prev lead
  _ducton_batch_words
  _ducton_batch_reply
  COMPREPLY=("${COMPREPLY[@]#"$lead"}")
}

_ducton_batch_reply() {
  case $prev in
    --job | --save-job)
      compopt -o filenames 2>/dev/null
      COMPREPLY=($(compgen -f -X '!*.[dD][cC][nN]' -- "$cur") $(compgen -d -- "$cur"))
      return ;;
    --fit-zma | --fit-zma2)
      compopt -o filenames 2>/dev/null
      COMPREPLY=($(compgen -f -X '!*.[zZ][mM][aA]' -- "$cur") $(compgen -d -- "$cur"))
      return ;;
    --overlay)
      compopt -o filenames 2>/dev/null
      COMPREPLY=($(compgen -f -X '!*.[fF][rR][dD]' -- "$cur") \
        $(compgen -f -X '!*.[zZ][mM][aA]' -- "$cur") $(compgen -d -- "$cur"))
      return ;;
    --values | --bmp | --png | --frd | --frd-cone | --frd-pipe | --zma | --figures | --limits)
      compopt -o filenames 2>/dev/null
      COMPREPLY=($(compgen -f -- "$cur"))
      return ;;
    --build-sheet)
      compopt -o filenames 2>/dev/null
      COMPREPLY=($(compgen -d -- "$cur"))
      return ;;
    --runs) COMPREPLY=($(compgen -W "1 2 3 4 5 6" -- "$cur")); return ;;
    --hz) COMPREPLY=($(compgen -W "10 20 100" -- "$cur")); return ;;
    --msec) COMPREPLY=($(compgen -W "10 20 40" -- "$cur")); return ;;
    --optimize) COMPREPLY=($(compgen -W "f3 flat" -- "$cur")); return ;;
    --vary)  # NAME=LO:HI[:STEPS],...: complete the name of the last range
      local done=
      [[ $cur == *,* ]] && done=${cur%,*},
      COMPREPLY=($(compgen -P "$done" -S = -W "chamber length stub throat exit density port_area port_length taper" \
        -- "${cur##*,}"))
      compopt -o nospace 2>/dev/null
      return ;;
    --path | --re | --ref-band | --peak-top | --overlay-shift | --fit-range | --added-mass | \
      --box-volume | --vas | --width | --panel | --max-volume | --max-peak | --max-dip | \
      --max-exit-velocity | --target-f3 | --seed | --budget | --front | --threads | --shard)
      COMPREPLY=(); return ;;
    --draw)  # a comma-separated list: complete its last item
      local done=
      [[ $cur == *,* ]] && done=${cur%,*},
      COMPREPLY=($(compgen -P "$done" -W "$_ducton_batch_draw" -- "${cur##*,}"))
      compopt -o nospace 2>/dev/null
      return ;;
  esac
  COMPREPLY=($(compgen -W "$_ducton_batch_options" -- "$cur"))
}
complete -F _ducton_batch ducton-batch
