// korva-scale-sim: a scale on a pseudo-terminal, a terminal device or a TCP port, for tests, the
// demo and technicians. See --ajuda.
#include "Execucao.h"
#include "Opcoes.h"
#include "SimuladorBalanca.h"

#include "devices/TextoVisivel.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace devsim;

namespace {

// Usage text. The field names and the demonstration string it quotes must match PadraoFormato and
// the TParametrizacaoPeriferico fields read by Opcoes.
const char* const kAjuda = R"(uso: korva-scale-sim LINHA [opções] [--Campo=valor ...]

Uma balança simulada. Envia o peso no formato escolhido, na taxa dada; um peso novo
oscila (instável) alguns pacotes e então fica estável.

LINHA (uma):
  --pty LINK            cria um pseudo-terminal e o link LINK para o lado da estação
  --dispositivo CAMINHO usa um terminal existente (por exemplo uma ponta de um par socat)
  --tcp PORTA           escuta na PORTA (0 = qualquer livre); --host ENDEREÇO (padrão 127.0.0.1)

Opções:
  --formato F     generico (padrão), toledo, lider ou digitron
  --peso KG       peso inicial (padrão 12.5)
  --taxa HZ       pacotes por segundo (padrão 10)
  --ponto=0|1     campo de peso com o ponto decimal (padrão: 1 no genérico, 0 nos outros)
  --acomodacao N  pacotes instáveis depois de uma troca de peso (padrão 3)
  --semente N     semente da oscilação
  --mostra        escreve cada pacote enviado na saída padrão

Campos do registro da estação (nomes de TParametrizacaoPeriferico) descrevem a string; o
padrão genérico é a balança da estação de demonstração, "S 012.345kg\r":
  --CaracterInicio=0 --CaracterFim=13 --PosicoesInicioEstab=1 --CaracterEstab=S
  --PosicoesInicioPeso=3 --TamanhoString=7 --NumeroDecimais=3
  --protocoloBalancaPrix=1 --ComandoLeituraPrix=5   responde a cada pedido com um pacote

Comandos na entrada padrão, um por linha: "peso 12.5" (ou só "12.5"), "zero", "move",
"estavel", "pausa", "continua", "taxa 20".
Ao ficar pronta escreve "pronto <linha>" na saída padrão.
)";

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList comValor = OpcoesDeLinha();
    comValor << QStringLiteral("formato") << QStringLiteral("peso") << QStringLiteral("taxa")
             << QStringLiteral("acomodacao") << QStringLiteral("semente");
    const QStringList semValor = {QStringLiteral("ponto"), QStringLiteral("mostra"), QStringLiteral("ajuda")};

    // The format first: its layout is the start the record's fields then change.
    SimuladorBalanca::Config config;
    QString erro;
    {
        // The first pass parses into a throwaway record, only to catch errors, answer --ajuda and
        // learn the format. Parsing the real record needs the format's defaults to be in place
        // first.
        Opcoes previa;
        devices::TParametrizacaoPeriferico rascunho;
        if (!previa.le(app.arguments().mid(1), comValor, semValor, rascunho, &erro)) {
            err << "korva-scale-sim: " << erro << "\n" << kAjuda;
            return 2;
        }
        if (previa.tem(QStringLiteral("ajuda"))) {
            out << kAjuda;
            return 0;
        }
        // An unknown name for --formato exits with 2, the same as any other usage error.
        if (previa.tem(QStringLiteral("formato"))
            && !FormatoPorNome(previa.valor(QStringLiteral("formato")), &config.formato)) {
            err << "korva-scale-sim: formato desconhecido: " << previa.valor(QStringLiteral("formato")) << "\n";
            return 2;
        }
    }
    // The format's layout and decimal-point default are set first. The second parse then writes
    // the record fields from the command line over them. Its result goes unchecked because the
    // same arguments and option lists already passed the first parse.
    config.registro = PadraoFormato(config.formato);
    config.ponto = PontoPadrao(config.formato);
    Opcoes opcoes;
    opcoes.le(app.arguments().mid(1), comValor, semValor, config.registro, &erro);
    bool ok = true;
    if (opcoes.tem(QStringLiteral("peso")))
        config.peso = opcoes.valor(QStringLiteral("peso")).toDouble(&ok);
    if (ok && opcoes.tem(QStringLiteral("taxa")))
        config.taxa = opcoes.valor(QStringLiteral("taxa")).toDouble(&ok);
    if (ok && opcoes.tem(QStringLiteral("acomodacao")))
        config.acomodacao = opcoes.valor(QStringLiteral("acomodacao")).toInt(&ok);
    if (ok && opcoes.tem(QStringLiteral("semente")))
        config.semente = opcoes.valor(QStringLiteral("semente")).toUInt(&ok);
    // Only the value "0" turns the decimal point off. Any other value given turns it on.
    if (ok && opcoes.tem(QStringLiteral("ponto")))
        config.ponto = opcoes.valor(QStringLiteral("ponto")) != QStringLiteral("0");
    if (!ok || config.taxa <= 0) {
        err << "korva-scale-sim: valor inválido\n";
        return 2;
    }

    EncerraComSinais();
    LinhaSimulada linha;
    if (!AbreLinha(opcoes, linha, &erro)) {
        err << "korva-scale-sim: " << erro << "\n";
        return 1;
    }
    SimuladorBalanca balanca(&linha, config);
    if (opcoes.tem(QStringLiteral("mostra")))
        QObject::connect(&balanca, &SimuladorBalanca::enviado, [&out](const QByteArray& q) {
            out << devices::EscapaTexto(QString::fromLatin1(q)) << "\n";
            out.flush();
        });
    // Each line of standard input goes to comando. A reply that starts with '?' is written to
    // standard error, and any other reply to standard output. Both streams are flushed so a
    // driving process sees the reply at once.
    LeComandos(&app, [&balanca, &out, &err](const QString& l) {
        const QString r = balanca.comando(l);
        (r.startsWith(u'?') ? err : out) << r << "\n";
        out.flush();
        err.flush();
    });
    // The scale starts after the --mostra connection is made. Any packet sent before that
    // connection would never be shown.
    balanca.inicia();
    out << "pronto " << linha.descricao() << "\n";
    out.flush();
    return app.exec();
}
