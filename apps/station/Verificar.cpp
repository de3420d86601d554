// korva-station verificar --estacao NOME: one line per check of the station, exit code 0 only
// when every check passed.
#include "Verificar.h"

#include "estacao/Verificacao.h"

#include <QTextStream>

namespace {

// --nome valor or --nome=valor; `tem` tells whether the option was given at all.
QString valor(const QStringList& args, const QString& nome, const QString& padrao = {}, bool* tem = nullptr)
{
    // Same lookup as in the label command; `tem` is only ever set to true, so the caller must
    // start it as false.
    const QString chave = QStringLiteral("--") + nome;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == chave && i + 1 < args.size()) {
            if (tem)
                *tem = true;
            return args[i + 1];
        }
        if (args[i].startsWith(chave + u'=')) {
            if (tem)
                *tem = true;
            return args[i].mid(chave.size() + 1);
        }
    }
    return padrao;
}

} // namespace

int comandoVerificar(const QStringList& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Every argument must be one of these options, which are the ones read below.
    const QStringList conhecidas = {QStringLiteral("estacao"), QStringLiteral("empresa"), QStringLiteral("conexao"),
                                    QStringLiteral("pasta"), QStringLiteral("impressora"), QStringLiteral("imprimir"),
                                    QStringLiteral("caixa"), QStringLiteral("segundos-balanca"),
                                    QStringLiteral("segundos-leitor")};
    // Walks the arguments as option/value pairs: "--x=y" takes one slot and "--x" also skips the
    // next one as its value. A bare word gives an empty name, which is not in the list, so it is
    // rejected. For example, {"--estacao", "D1", "--pasta=/x"} checks index 0, jumps to 2, and
    // passes.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        const QString nome = a.startsWith(QStringLiteral("--")) ? a.mid(2).section(u'=', 0, 0) : QString();
        if (!conhecidas.contains(nome)) {
            err << "korva-station verificar: opção desconhecida: " << a << "\n";
            return 2;
        }
        if (!a.contains(u'='))
            ++i;
    }
    estacao::OpcoesVerificacao o;
    // The station name is trimmed and uppercased, and it is required.
    o.estacao = valor(args, QStringLiteral("estacao")).trimmed().toUpper();
    if (o.estacao.isEmpty()) {
        err << "korva-station verificar: --estacao NOME é necessário\n";
        return 2;
    }
    bool ok = true;
    o.empresa = valor(args, QStringLiteral("empresa"), QStringLiteral("1")).toInt(&ok);
    o.conexao = valor(args, QStringLiteral("conexao"), qEnvironmentVariable("KORVA_CONNINFO"));
    o.pasta = valor(args, QStringLiteral("pasta"));
    o.impressora = valor(args, QStringLiteral("impressora")).trimmed();
    bool imprimir = false;
    // Only when --imprimir is present is its value parsed as a layout; otherwise okLayout stays
    // true and the test print is off.
    const QString layout = valor(args, QStringLiteral("imprimir"), {}, &imprimir);
    bool okLayout = true;
    if (imprimir)
        o.layoutTeste = layout.toDouble(&okLayout);
    o.caixaTeste = valor(args, QStringLiteral("caixa")).trimmed();
    bool okB = true;
    bool okL = true;
    // Seconds become milliseconds, and fractions are allowed: "1.5" gives 1500 and the defaults
    // give 3000 and 20000. Values under 0.001 s truncate to 0 and are rejected below.
    o.msBalanca = int(valor(args, QStringLiteral("segundos-balanca"), QStringLiteral("3")).toDouble(&okB) * 1000);
    o.msLeitor = int(valor(args, QStringLiteral("segundos-leitor"), QStringLiteral("20")).toDouble(&okL) * 1000);
    // Exit code 2 means bad usage, kept apart from 1, which means some check failed.
    if (!ok || !okLayout || !okB || !okL || o.msBalanca <= 0 || o.msLeitor <= 0 || (imprimir && o.layoutTeste <= 0)) {
        err << "korva-station verificar: --empresa, --imprimir, --segundos-balanca e --segundos-leitor levam números "
               "positivos\n";
        return 2;
    }
    // Prompts for the technician (such as reading a label) go to the error output and are flushed
    // at once, so they appear while the check is waiting.
    o.instrucao = [&err](const QString& texto) {
        err << texto << "\n";
        err.flush();
    };
    // Each result line is printed and flushed as soon as its check reports it; the full list comes
    // back afterwards for the tally.
    const QList<estacao::Linha> linhas = estacao::VerificaEstacao(o, [&out](const estacao::Linha& l) {
        out << l.formatada() << "\n";
        out.flush();
    });
    const auto falhas = std::count_if(linhas.begin(), linhas.end(), [](const estacao::Linha& l) { return !l.ok; });
    // Exit code 0 only when no line failed.
    if (falhas == 0) {
        out << "Estação " << o.estacao << " pronta: " << linhas.size() << " verificações OK\n";
        return 0;
    }
    out << "Estação " << o.estacao << ": " << falhas << " de " << linhas.size() << " verificações falharam\n";
    return 1;
}
