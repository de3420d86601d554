// korva-reader-sim: a serial barcode reader on a pseudo-terminal, a terminal device or a TCP
// port. See --ajuda.
#include "Execucao.h"
#include "Opcoes.h"
#include "SimuladorLeitor.h"

#include "devices/TextoVisivel.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace devsim;

namespace {

// Usage text. It goes to standard error after a parse error and to standard output for --ajuda.
// Its escape rules and defaults must stay in step with the code below.
const char* const kAjuda = R"(uso: korva-reader-sim LINHA [opções] [--StringInicioLeitor=T] [--StringFimLeitor=T]

Um leitor de código de barras serial simulado: cada código sai entre os textos de início e
fim da estação (com escapes: \r, \n, \xHH; padrão: nenhum início, fim \r, o leitor
da estação de demonstração).

LINHA (uma): --pty LINK | --dispositivo CAMINHO | --tcp PORTA [--host ENDEREÇO]

Opções:
  --codigo C      envia o código C a cada --intervalo ms (padrão 1000), --vezes N (0 = sempre)
  --mostra        escreve cada pacote enviado na saída padrão

Cada linha da entrada padrão é enviada como um código.
Ao ficar pronto escreve "pronto <linha>" na saída padrão.
)";

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    // These are the options that take a value: the line options from OpcoesDeLinha plus this
    // tool's own. The semValor list holds the flags that stand alone.
    QStringList comValor = OpcoesDeLinha();
    comValor << QStringLiteral("codigo") << QStringLiteral("intervalo") << QStringLiteral("vezes");
    const QStringList semValor = {QStringLiteral("mostra"), QStringLiteral("ajuda")};

    devices::TParametrizacaoPeriferico registro;
    Opcoes opcoes;
    QString erro;
    // A parse error exits with 2 and prints the usage text. A line that fails to open exits with
    // 1, so a calling script can tell the two apart.
    if (!opcoes.le(app.arguments().mid(1), comValor, semValor, registro, &erro)) {
        err << "korva-reader-sim: " << erro << "\n" << kAjuda;
        return 2;
    }
    if (opcoes.tem(QStringLiteral("ajuda"))) {
        out << kAjuda;
        return 0;
    }
    // The "\r" end text is the default only when neither the start nor the end text was given. If
    // just one is given, the other keeps whatever the record already holds.
    if (!opcoes.campos().contains(QStringLiteral("StringInicioLeitor"))
        && !opcoes.campos().contains(QStringLiteral("StringFimLeitor")))
        registro.StringFimLeitor = QStringLiteral("\r");

    EncerraComSinais();
    LinhaSimulada linha;
    if (!AbreLinha(opcoes, linha, &erro)) {
        err << "korva-reader-sim: " << erro << "\n";
        return 1;
    }
    SimuladorLeitor leitor(&linha, registro.StringInicioLeitor, registro.StringFimLeitor);
    // The packet is read as Latin-1, so each byte maps to one character before EscapaTexto makes
    // it visible. The flush after each packet lets a watching process read one line per packet at
    // once.
    if (opcoes.tem(QStringLiteral("mostra")))
        QObject::connect(&leitor, &SimuladorLeitor::enviado, [&out](const QByteArray& p) {
            out << devices::EscapaTexto(QString::fromLatin1(p)) << "\n";
            out.flush();
        });
    LeComandos(&app, [&leitor](const QString& codigo) { leitor.envia(codigo); });
    // Values that are missing or fail toInt() turn into numbers here. With no values given, a
    // repeat comes out as 1000 ms and 0 times, and 0 repeats without end.
    if (opcoes.tem(QStringLiteral("codigo")))
        leitor.repete(opcoes.valor(QStringLiteral("codigo")), opcoes.valor(QStringLiteral("intervalo"), QStringLiteral("1000")).toInt(),
                      opcoes.valor(QStringLiteral("vezes"), QStringLiteral("0")).toInt());
    // "pronto" is written only after the line is open and the input handlers are in place. A test
    // that waits for this line can send at once.
    out << "pronto " << linha.descricao() << "\n";
    out.flush();
    return app.exec();
}
