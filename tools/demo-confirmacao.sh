#!/usr/bin/env bash
# End-to-end demonstration of a weighing on the demo plant: the run command (scripts/run.sh --xvfb,
# with the simulated scale) is driven like an operator would, with xdotool on its virtual display:
#
#   1. the order list opens on line "Desossa Bovinos"; its first order (OP 101, order line 1001,
#      started) is chosen with "I&niciar" (Alt+N);
#   2. on the weighing screen the product 1001 is typed (Ctrl+F3), the entry mode "Balança" is
#      chosen, "Pesagem Automática" is switched off (Alt+P) and the weighing is opened (F1);
#   3. the simulated scale settles on 30 kg; the weight is confirmed with F5;
#   4. the rows written are printed (the weighing, its stock-account movements, its box) and a
#      picture of the screen is saved.
#
#   tools/demo-confirmacao.sh [PICTURE.png]          (default /tmp/demo-confirmacao.png)
#
# Uses KORVA_BUILD_DIR and KORVA_PG_DIR like scripts/run.sh (which builds, starts the cluster and
# loads the demo database "korva" when db/ changed). The demo station's simulated devices live in
# /tmp/korva-devices-$USER: another run command of the same user must not be running meanwhile.
# The program and its simulators are stopped at the end.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SHOT=$(realpath -m "${1:-/tmp/demo-confirmacao.png}")
DEV=/tmp/korva-devices-${USER:-$(id -un)}
LOG=$(mktemp /tmp/demo-confirmacao.XXXXXX.log)
PESO=30

"$ROOT/scripts/setup-deps.sh"

psql_korva() { "$ROOT/scripts/db.sh" psql -d korva -X -q "$@"; }

# Waits (up to $1 seconds) until the command given after it succeeds.
espera() {
  local limite=$1; shift
  for _ in $(seq "$((limite * 10))"); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}

# The run command in a process group of its own.
setsid "$ROOT/scripts/run.sh" --xvfb >"$LOG" 2>&1 &
RUN=$!
host_pid() { ps -o pid=,args= -g "$RUN" 2>/dev/null | awk '$2 ~ /apps\/host\/korva-desossa$/ {print $1; exit}'; }
termina() {
  local h
  h=$(host_pid || true)
  if [ -n "$h" ]; then kill "$h" 2>/dev/null || true; fi
  for _ in $(seq 100); do kill -0 "$RUN" 2>/dev/null || return 0; sleep 0.1; done
  kill -- "-$RUN" 2>/dev/null || true
}
trap termina EXIT
falha() { echo "demo-confirmacao: $*" >&2; echo "--- $LOG:" >&2; tail -20 "$LOG" >&2; exit 1; }

# The virtual display of the run command (building and loading the demo may take a while).
xvfb() { ps -o args= -g "$RUN" 2>/dev/null | grep '^Xvfb ' | head -1; }
tem_xvfb() { test -n "$(xvfb)"; }
espera 900 tem_xvfb || falha "the virtual display did not start"
DISPLAY=$(xvfb | awk '{print $2}')
XAUTHORITY=$(xvfb | sed -n 's/.* -auth \([^ ]*\).*/\1/p')
export DISPLAY XAUTHORITY

janela() { xdotool search --name "^$1\$" 2>/dev/null | head -1; }
tem_janela() { test -n "$(janela "$1")"; }
espera 120 tem_janela 'Entrada Produção' || falha "the order list did not open"
sleep 2
ANTES=$(psql_korva -Atc "select coalesce(max(id_pesagem_desossa), 0) from korva_pec.pesagem_desossa")

# 1. the first order of the list, started
LISTA=$(janela 'Entrada Produção')
xdotool windowfocus --sync "$LISTA"
xdotool key --window "$LISTA" alt+n
espera 30 tem_janela 'Detalhes Entrada Produção' || falha "the weighing screen did not open"
TELA=$(janela 'Detalhes Entrada Produção')
sleep 2
# without a window manager the maximised screen is placed by hand, so that its controls are where
# the clicks below expect them
xdotool windowmove --sync "$TELA" 0 0
xdotool windowsize --sync "$TELA" 1280 1000
sleep 1
xdotool windowfocus --sync "$TELA"

# 2. the product, the scale mode, no automatic weighing, the weighing opened
echo "peso $PESO" >"$DEV/balanca.ctl"
xdotool key --window "$TELA" ctrl+F3
xdotool type --window "$TELA" --delay 60 1001
xdotool key --window "$TELA" Tab
sleep 1
xdotool mousemove --window "$TELA" 20 99 click 1     # "Balança" of "Forma Entrada"
sleep 1
xdotool key --window "$TELA" alt+p                   # "Pesagem Automática" off
sleep 0.5
xdotool key --window "$TELA" F1
# 3. the stable weight arrives (10 packets a second), then F5
sleep 3
xdotool key --window "$TELA" F5
nova() { [ "$(psql_korva -Atc "select count(*) from korva_pec.pesagem_desossa where id_pesagem_desossa > $ANTES")" -gt 0 ]; }
espera 20 nova || { import -window root "$SHOT" || true; falha "nothing was recorded (picture: $SHOT)"; }
sleep 1
import -window root "$SHOT"

# 4. what the confirmation wrote
IDS="select id_pesagem_desossa from korva_pec.pesagem_desossa where id_pesagem_desossa > $ANTES"
echo "== KORVA_PEC.PESAGEM_DESOSSA"
psql_korva -c "select id_pesagem_desossa, id_ordem_producao, numero, peso, forma_entrada, sequencial_produto,
                      id_lote_entrada, id_parametro_lote, id_endereco_almoxarifado, usuario, nome_terminal,
                      to_char(data_movimento, 'DD/MM/YYYY HH24:MI') data_movimento
                 from korva_pec.pesagem_desossa where id_pesagem_desossa in ($IDS) order by numero"
echo "== KORVA_VEN.CONTA_CORRENTE_PRODUTO (stock-account movements)"
psql_korva -c "select sequencial_conta_corrente, id_pesagem_desossa, operacao, especie_movimento, tipo_movimento,
                      sequencial_produto, id_lote_entrada, quantidade, codigo_almoxarifado, usuario
                 from korva_ven.conta_corrente_produto where id_pesagem_desossa in ($IDS)
                order by sequencial_conta_corrente"
echo "== KORVA_PCP.LOTE_ENTRADA (the box of the weighing) and KORVA_PCP.QUARTEIO"
psql_korva -c "select l.id_lote_entrada, l.numero_caixa, l.sequencial_produto, l.peso, l.origem, l.cancelado,
                      l.usuario_cancelamento, q.id_quarteio, q.forma_pesagem
                 from korva_pcp.lote_entrada l left join korva_pcp.quarteio q on q.id_lote_entrada = l.id_lote_entrada
                where l.id_lote_entrada in (select id_lote_entrada from korva_pec.pesagem_desossa
                                             where id_pesagem_desossa in ($IDS))"
echo "picture: $SHOT"
