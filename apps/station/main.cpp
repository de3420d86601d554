// korva-station: the technician's tool for commissioning a station's devices. It lists the serial
// ports, reads a scale (its port, a network scale, or a file of captured strings) and prints each
// packet with the weight and stability the generic parser (or the fixed-model framing) reads from
// it, and reads a barcode reader's codes. The settings come from the station's record in the
// database, from the command line (the record's field names), or both. A scale or reader is read
// through its device session, as the weighing screen reads it: the state of the line (no signal,
// port lost and reopened) is printed on the error output as it changes.
#include "Etiqueta.h"
#include "Opcoes.h"
#include "Verificar.h"

#include "db/Database.h"
#include "devices/ComDataPacket.h"
#include "devices/LeituraFixa.h"
#include "devices/ParametrosEstacao.h"
#include "devices/Portas.h"
#include "devices/RotinaBalanca.h"
#include "devices/SessaoBalanca.h"
#include "devices/SessaoLeitor.h"
#include "devices/TextoVisivel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSerialPort>
#include <QTcpSocket>
#include <QFile>
#include <QSerialPortInfo>
#include <QTextStream>
#include <QTimer>

#include <cmath>
#include <memory>

using namespace devices;

namespace {

// Printed when no command is given, for "ajuda" or "--ajuda", and after an unknown command.
const char* const kAjuda = R"(uso: korva-station COMANDO [opções] [--Campo=valor ...]

Comandos:
  portas    as portas seriais do sistema, e COM1..COM20 com o dispositivo de cada nome
  balanca   lê a balança; uma linha por pacote: o pacote, o peso lido e a estabilidade
  leitor    lê o leitor de código de barras serial; uma linha por código
  etiqueta  imprime um layout de etiqueta de uma caixa em PNG em vez da impressora:
            --layout N --caixa NUMERO --png ARQUIVO.png [--estacao NOME (a resolução dela)
            | --resolucao 1|2|3] [--zpl ARQUIVO.zpl] [--sql "SELECT ..."] [--conexao ...]
  verificar verifica a estação inteira antes do turno, uma linha por verificação (OK, ou o que
            está errado e o que fazer); código de saída 0 só quando todas passam:
            --estacao NOME [--empresa N] [--conexao ...]  o banco, as permissões do login, o
                registro da estação e suas balanças, o mapa de portas
            cada balança dá pacotes que os ajustes da estação leem como peso estável (em até
                --segundos-balanca S, padrão 3)
            o leitor lê um código: leia uma etiqueta qualquer quando pedido (em até
                --segundos-leitor S, padrão 20)
            a porta da impressora abre: a escolhida na tela de pesagem (PORTIMPRESSORA.INI ou
                PORT.INI da --pasta da estação, padrão a atual) ou --impressora PORTA;
                --imprimir LAYOUT [--caixa NUMERO] imprime nela uma etiqueta de teste do layout
                na resolução da estação (sem marcar o uso do layout)
            Não grava nada no banco.

Ajustes (balanca, leitor):
  --estacao NOME    o registro da estação no banco (--empresa N, padrão 1; --item N, padrão
                    a balança padrão; --conexao "dbname=... user=...", padrão KORVA_CONNINFO)
  --Campo=valor     campos do registro (nomes de TParametrizacaoPeriferico), sobre os do banco:
                    --PosicoesInicioPeso=3 --TamanhoString=7 --NumeroDecimais=3
                    --UtilizaEstabilizacaoBalanca=1 --PosicoesInicioEstab=1 --CaracterEstab=S
                    --QuantidadeVerificacaoPeso=2 --CaracterInicio=2 --CaracterFim=13
                    --PortaComunicacao=COM1 --BitsSegundos=9600 --Paridade=NENHUM ...
                    --balancaComunicacao=I --balancaIP=10.0.0.5 --balancaIpPorta=4001
                    --TipoRotinaBalanca=F --Balanca=TOLEDO (leitura de modelo fixo)
                    --PortaComunicacaoLeitor=COM2 --StringFimLeitor=\r (textos aceitam \r \n \xHH)

Entrada:
  --porta NOME      outra porta serial que a do registro (COMn, ou o caminho do dispositivo)
  --arquivo ARQ     balanca: um arquivo de strings capturadas, cortado pelos caracteres de
                    início e fim (sem eles, uma string por linha)
Fim:
  --pacotes N       para depois de N pacotes (ou códigos)
  --segundos S      para depois de S segundos

Os nomes COMn vêm do arquivo de portas (variável KORVA_PORTAS, ~/.config/korva/portas.ini ou
/etc/korva/portas.ini; seção [Portas], COM1=/dev/ttyUSB0); sem ele, COMn é /dev/ttyS(n-1).
Com protocoloBalancaPrix=1 o peso é pedido (ComandoLeituraPrix) no início e depois de cada
pacote, a cada --intervalo ms (padrão 1000).

A saída de erro diz o estado da linha quando ele muda: "com sinal", "sem sinal" (nenhum pacote
há mais de --TempoSemSinal ms, padrão 1000; 0 desliga a verificação) e "porta perdida" (o
dispositivo sumiu: a porta é reaberta sozinha a cada 1 ou 2 segundos).
)";

// One pair of streams is shared by the whole tool; err also carries the warnings and the
// line-state messages.
QTextStream out(stdout);
QTextStream err(stderr);

// Sends warnings to the error output, one line each; carriage returns become spaces so they do not
// overwrite the terminal line, and the icon is ignored.
class AvisosNoTerminal final : public Avisos {
public:
    void mostra(const QString& titulo, const QString& texto, IconeAviso) override
    {
        err << titulo << " " << QString(texto).replace(u'\r', u' ') << "\n";
        err.flush();
    }
};

// Weights are always shown with three decimals: 1.5 gives "1.500".
QString peso3(double p)
{
    return QString::number(p, 'f', 3);
}

// One packet of a scale: its text, the weight and the stability.
class LeitorBalanca {
public:
    explicit LeitorBalanca(const TParametrizacaoPeriferico& r) : r_(r)
    {
        // The generic parser is used when TipoRotinaBalanca is empty or "G" in any case; any other
        // value selects the fixed-model framing. The parser is configured either way.
        generico_ = r.TipoRotinaBalanca.isEmpty() || r.TipoRotinaBalanca.toUpper() == QStringLiteral("G");
        ConfiguraBalancaGenerica(parser_, r);
    }

    // A packet of a file, parsed here.
    QString linha(const QString& pacote)
    {
        // Builds the same reading a session would deliver; only the generic parser fills it here,
        // and the fixed-model case is worked out by the overload below.
        LeituraBalanca l;
        l.texto = pacote;
        if (generico_) {
            parser_.processarString(pacote);
            l.peso = parser_.Peso();
            l.estavel = parser_.PesoEstavel();
            l.processada = parser_.StringProcessada();
        }
        return linha(l);
    }

    // A packet the scale's session cut and parsed.
    QString linha(const LeituraBalanca& leitura)
    {
        const QString& pacote = leitura.texto;
        // The raw packet is shown escaped and in quotes, so control characters stay visible,
        // followed by a tab.
        const QString texto = QStringLiteral("\"") + EscapaTexto(pacote) + QStringLiteral("\"\t");
        if (generico_) {
            // A packet the generic parser did not process still shows the weight it reports,
            // marked "não lido".
            if (!leitura.processada)
                return texto + peso3(leitura.peso) + QStringLiteral("\tnão lido");
            return texto + peso3(leitura.peso) + QStringLiteral("\t")
                   + (leitura.estavel ? QStringLiteral("estável") : QStringLiteral("instável"));
        }
        // For a fixed model, the weight digits and the stability mark are taken from the packet
        // using the model and the record's positions.
        const LeituraModelo l = ExtraiLeituraFixa(pacote, r_.Balanca, r_.CaracterInicio, r_.CaracterFim,
                                                  r_.PosicoesInicioEstab, r_.PosicoesInicioPeso, r_.TamanhoString);
        bool ok = false;
        const double x = l.peso.trimmed().toDouble(&ok);
        // The weight digits are an integer scaled by NumeroDecimais: "001250" with 3 decimals
        // gives 1250 / 1000, shown as "1.250"; digits that do not parse show "-".
        const QString peso = ok ? peso3(x / std::pow(10.0, r_.NumeroDecimais)) : QStringLiteral("-");
        QString estab;
        // Without a frame there is no stability; otherwise the packet is stable only when its mark
        // equals CaracterEstab.
        if (!l.quadro)
            estab = QStringLiteral("sem quadro");
        else
            estab = l.marca == r_.CaracterEstab ? QStringLiteral("estável") : QStringLiteral("instável");
        return texto + peso + QStringLiteral("\t") + estab + QStringLiteral("\tmarca \"") + EscapaTexto(l.marca)
               + QStringLiteral("\"");
    }

private:
    // A copy of the record is kept for the fixed-model fields read for each packet.
    TParametrizacaoPeriferico r_;
    TBalanca parser_;
    bool generico_ = true;
};

// Lists the system's serial ports, then every COMn name with the path the port map gives it;
// always returns 0.
int listaPortas()
{
    out << "Portas seriais do sistema:\n";
    const auto portas = QSerialPortInfo::availablePorts();
    if (portas.isEmpty())
        out << "  (nenhuma)\n";
    for (const QSerialPortInfo& p : portas) {
        out << "  " << p.systemLocation();
        if (!p.description().isEmpty())
            out << "\t" << p.description();
        if (!p.manufacturer().isEmpty())
            out << "\t" << p.manufacturer();
        // A port that PortaExiste rejects is reported as busy.
        out << "\t" << (PortaExiste(p.systemLocation()) ? "livre" : "ocupada") << "\n";
    }
    const QString mapa = ArquivoMapaPortas();
    // An empty map path means there is no port file, so the COMn names fall back to their default
    // devices.
    out << "Nomes das estações (" << (mapa.isEmpty() ? QStringLiteral("sem arquivo de portas") : mapa) << "):\n";
    for (const QString& nome : NomesPortasNumeradas()) {
        const QString caminho = CaminhoPorta(nome);
        QString estado;
        // A name counts as free when it opens; when its path exists but does not open, it is busy
        // or not a serial port; otherwise it does not exist.
        if (PortaExiste(nome))
            estado = QStringLiteral("livre");
        else if (QFile::exists(caminho))
            estado = QStringLiteral("ocupada ou não é uma porta serial");
        else
            estado = QStringLiteral("não existe");
        out << "  " << nome << "\t" << caminho << "\t" << estado << "\n";
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    AvisosNoTerminal avisos;
    // The warning sink is installed before any database or device code runs, so all their warnings
    // reach the terminal.
    DefineAvisos(&avisos);

    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == QStringLiteral("--ajuda") || args.first() == QStringLiteral("ajuda")) {
        out << kAjuda;
        // With no arguments the help is a usage error (exit 2); when asked for, it exits 0.
        return args.isEmpty() ? 2 : 0;
    }
    const QString comando = args.first();
    // These lists tell the option parser which options take the next argument as their value and
    // which stand alone.
    const QStringList comValor = {QStringLiteral("estacao"), QStringLiteral("empresa"), QStringLiteral("item"),
                                  QStringLiteral("conexao"), QStringLiteral("porta"), QStringLiteral("arquivo"),
                                  QStringLiteral("pacotes"), QStringLiteral("segundos"), QStringLiteral("intervalo")};
    const QStringList semValor = {QStringLiteral("ajuda")};

    // portas, etiqueta and verificar are dispatched before any record parsing, and each reads its
    // own arguments.
    if (comando == QStringLiteral("portas"))
        return listaPortas();
    if (comando == QStringLiteral("etiqueta"))
        return comandoEtiqueta(args.mid(1));
    if (comando == QStringLiteral("verificar"))
        return comandoVerificar(args.mid(1));
    if (comando != QStringLiteral("balanca") && comando != QStringLiteral("leitor")) {
        err << "korva-station: comando desconhecido: " << comando << "\n" << kAjuda;
        return 2;
    }

    // First the source of the record, then the fields given on the command line over it.
    TParametrizacaoPeriferico registro;
    QString erro;
    devsim::Opcoes previa;
    {
        TParametrizacaoPeriferico rascunho;
        // The first pass only learns --estacao, --conexao, --empresa and --item. Its record is
        // thrown away because the field overrides must be applied after the database record is
        // loaded, or the loaded record would replace them. Parse errors are reported here, once.
        if (!previa.le(args.mid(1), comValor, semValor, rascunho, &erro)) {
            err << "korva-station: " << erro << "\n";
            return 2;
        }
    }
    std::unique_ptr<db::Database> banco;
    // The database is used only with --estacao; otherwise the record starts from defaults plus the
    // command-line fields.
    if (previa.tem(QStringLiteral("estacao"))) {
        try {
            banco = std::make_unique<db::Database>(db::kDataBase);
            banco->setConnectionString(previa.valor(QStringLiteral("conexao"), qEnvironmentVariable("KORVA_CONNINFO")));
            // Item 0 selects the station's default scale, and the company defaults to 1.
            registro = CarregaParametrosPeriferico(previa.valor(QStringLiteral("empresa"), QStringLiteral("1")).toInt(),
                                                   previa.valor(QStringLiteral("estacao")).toUpper(),
                                                   previa.valor(QStringLiteral("item"), QStringLiteral("0")).toInt(), *banco);
        } catch (const std::exception& e) {
            err << "korva-station: " << QString::fromUtf8(e.what()) << "\n";
            return 1;
        }
        // A station without parameters is reported through Parametrizado rather than an exception.
        if (!registro.Parametrizado) {
            err << "korva-station: a estação " << previa.valor(QStringLiteral("estacao")).toUpper()
                << " não tem parâmetros nesta empresa\n";
            return 1;
        }
    }
    devsim::Opcoes opcoes;
    // The second pass writes the --Campo=valor fields over the loaded record; its errors were
    // already reported by the first pass.
    opcoes.le(args.mid(1), comValor, semValor, registro, &erro);
    // A record built only from the command line counts as parametrized, just like a loaded one.
    registro.Parametrizado = true;
    const bool balanca = comando == QStringLiteral("balanca");
    if (opcoes.tem(QStringLiteral("porta"))) {
        if (balanca) {
            registro.PortaComunicacao = opcoes.valor(QStringLiteral("porta"));
            // For a scale, --porta also forces serial communication, so even a network scale's
            // record is read through that port.
            registro.balancaComunicacao = QStringLiteral("S");
        } else {
            registro.PortaComunicacaoLeitor = opcoes.valor(QStringLiteral("porta"));
        }
    }
    // A limit of 0 means no packet limit.
    const int maxPacotes = opcoes.valor(QStringLiteral("pacotes"), QStringLiteral("0")).toInt();
    int pacotes = 0;
    if (opcoes.tem(QStringLiteral("segundos")))
        QTimer::singleShot(int(opcoes.valor(QStringLiteral("segundos")).toDouble() * 1000), &app, &QCoreApplication::quit);

    if (!balanca) {
        SessaoLeitor sessao;
        QObject::connect(&sessao, &SessaoLeitor::codigo, [&](const QString& codigo) {
            // Codes that arrive after the limit, before the quit takes effect, are dropped.
            if (maxPacotes > 0 && pacotes >= maxPacotes)
                return;
            // Each code is printed twice: escaped and quoted as received, then trimmed.
            out << "\"" << EscapaTexto(codigo) << "\"\t" << codigo.trimmed() << "\n";
            out.flush();
            if (maxPacotes > 0 && ++pacotes >= maxPacotes)
                QCoreApplication::quit();
        });
        QObject::connect(&sessao, &SessaoLeitor::estadoMudou, [&](EstadoDispositivo e) {
            err << "leitor: " << NomeEstado(e) << "\n";
            err.flush();
        });
        // a port missing at the start fails the tool (the warning names it); one lost later is
        // opened again by the session
        if (!sessao.abre(registro))
            return 1;
        // The name the station uses for the port is shown next to the device's own port name.
        err << "lendo o leitor em " << NomePorta(sessao.porta()) << " (" << sessao.porta()->portName() << ")\n";
        err.flush();
        // Runs until the packet limit or the --segundos timer quits, then closes the session.
        const int r = app.exec();
        sessao.fecha();
        return r;
    }

    // This one formatter serves both the file path and the live session.
    LeitorBalanca leitor(registro);
    // Prints a packet's line; answers true when the count asked for is reached (packets that were
    // already cut in the same read after that are not shown).
    auto mostra = [&](const QString& linha) {
        if (maxPacotes > 0 && pacotes >= maxPacotes)
            return true;
        out << linha << "\n";
        out.flush();
        // Counts only when there is a limit. With --pacotes 2, the first call prints and returns
        // false, the second prints and returns true, and any later call returns true without
        // printing.
        return maxPacotes > 0 && ++pacotes >= maxPacotes;
    };

    // The file path needs no device session: the whole file is read and cut in memory.
    if (opcoes.tem(QStringLiteral("arquivo"))) {
        QFile f(opcoes.valor(QStringLiteral("arquivo")));
        if (!f.open(QIODevice::ReadOnly)) {
            err << "korva-station: " << f.fileName() << ": " << f.errorString() << "\n";
            return 1;
        }
        const QByteArray dados = f.readAll();
        QList<QByteArray> cortados;
        auto guarda = [&cortados](const QByteArray& p) { cortados << p; };
        // With no start or end character (both 0), the file is split at newlines. A last line
        // without a newline is still pending in the cutter, so it is taken from the tail of the
        // data and shown too.
        if (registro.CaracterInicio == 0 && registro.CaracterFim == 0) {
            CortadorPacotes linhas;
            linhas.setFim("\n");
            linhas.alimenta(dados, guarda);
            if (linhas.pendente() > 0)
                cortados << dados.right(linhas.pendente());
        } else {
            CortadorPacotes c;
            c.setInicio(DelimitadorBalanca(registro.CaracterInicio).toLatin1());
            c.setFim(DelimitadorBalanca(registro.CaracterFim).toLatin1());
            c.alimenta(dados, guarda);
            // descarrega gets the same callback for whatever the cutter still holds when the data
            // ends.
            c.descarrega(guarda);
        }
        // Latin-1 keeps one character per byte; the loop stops as soon as the limit is reached.
        for (const QByteArray& p : std::as_const(cortados))
            if (mostra(leitor.linha(QString::fromLatin1(p))))
                break;
        // The file path exits 0 even when the file gave no packets.
        return 0;
    }

    // A port or a network scale: its session prints every packet and the state of the line.
    SessaoBalanca sessao;
    QObject::connect(&sessao, &SessaoBalanca::estadoMudou, [&](EstadoDispositivo e) {
        err << "balança: " << NomeEstado(e) << "\n";
        err.flush();
    });
    // With the Prix protocol the weight must be requested. The single-shot timer restarts after
    // each packet, so the next request comes intervalo ms after the last packet rather than on a
    // fixed clock.
    const bool prix = registro.protocoloBalancaPrix == 1;
    const int intervalo = opcoes.valor(QStringLiteral("intervalo"), QStringLiteral("1000")).toInt();
    QTimer pedido;
    pedido.setSingleShot(true);
    pedido.setInterval(intervalo);
    QObject::connect(&pedido, &QTimer::timeout, &sessao, [&] { sessao.pedePeso(); });
    QObject::connect(&sessao, &SessaoBalanca::pacote, [&](const LeituraBalanca& l) {
        if (mostra(leitor.linha(l))) {
            // Reaching the limit quits before another weight request is scheduled.
            QCoreApplication::quit();
            return;
        }
        if (prix)
            pedido.start();
    });

    // "I" in any case selects the network scale.
    if (registro.balancaComunicacao.toUpper() == QStringLiteral("I")) {
        sessao.abreRede(registro);
        // the first connection within the wait (the session warns when it does not come up)
        QEventLoop conexao;
        // Waits at most 700 ms for the first connection; the wait is skipped when the session is
        // already closed. A socket that is still not connected ends the tool with 1, and the
        // session gives the warning.
        QTimer::singleShot(700, &conexao, &QEventLoop::quit);
        QObject::connect(sessao.socket(), &QTcpSocket::connected, &conexao, &QEventLoop::quit);
        if (sessao.estado() != EstadoDispositivo::Fechado)
            conexao.exec();
        if (sessao.socket()->state() != QAbstractSocket::ConnectedState)
            return 1;
        err << "lendo a balança em " << registro.balancaIP << ":" << registro.balancaIpPorta << "\n";
        err.flush();
        const int r = app.exec();
        sessao.fecha();
        return r;
    }

    QSerialPort* porta = sessao.portaSerial(registro.PortaComunicacao);
    bool aberta = false;
    try {
        // abreSerial may throw after it has opened the port; the message then says the port found
        // was not recorded, and reading goes on if the port is open.
        aberta = sessao.abreSerial(porta, registro);
    } catch (const std::exception& e) {
        err << "korva-station: a porta encontrada não foi gravada: " << QString::fromUtf8(e.what()) << "\n";
        aberta = porta->isOpen();
    }
    if (!aberta)
        return 1;
    err << "lendo a balança em " << NomePorta(porta) << " (" << porta->portName() << ")\n";
    err.flush();
    // For Prix, the first request is sent right after opening; later ones come from the timer
    // after each packet.
    if (prix)
        sessao.pedePeso();
    // Runs until the packet limit or the --segundos timer quits, then closes the session.
    const int r = app.exec();
    sessao.fecha();
    return r;
}
