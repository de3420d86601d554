// korva-station: the technician's tool for commissioning a station's devices. It lists the serial
// ports, reads a scale (its port, a network scale, or a file of captured strings) and prints each
// packet with the weight and stability the generic parser (or the fixed-model framing) reads from
// it, and reads a barcode reader's codes. The settings come from the station's record in the
// database, from the command line (the record's field names), or both.
#include "Etiqueta.h"
#include "Opcoes.h"

#include "db/Database.h"
#include "devices/ComDataPacket.h"
#include "devices/LeituraFixa.h"
#include "devices/ParametrosEstacao.h"
#include "devices/Portas.h"
#include "devices/RotinaBalanca.h"
#include "devices/TextoVisivel.h"

#include <QCoreApplication>
#include <QFile>
#include <QSerialPortInfo>
#include <QTextStream>
#include <QTimer>

#include <cmath>
#include <memory>

using namespace devices;

namespace {

const char* const kAjuda = R"(uso: korva-station COMANDO [opções] [--Campo=valor ...]

Comandos:
  portas    as portas seriais do sistema, e COM1..COM20 com o dispositivo de cada nome
  balanca   lê a balança; uma linha por pacote: o pacote, o peso lido e a estabilidade
  leitor    lê o leitor de código de barras serial; uma linha por código
  etiqueta  imprime um layout de etiqueta de uma caixa em PNG em vez da impressora:
            --layout N --caixa NUMERO --png ARQUIVO.png [--estacao NOME (a resolução dela)
            | --resolucao 1|2|3] [--zpl ARQUIVO.zpl] [--sql "SELECT ..."] [--conexao ...]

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
)";

QTextStream out(stdout);
QTextStream err(stderr);

class AvisosNoTerminal final : public Avisos {
public:
    void mostra(const QString& titulo, const QString& texto, IconeAviso) override
    {
        err << titulo << " " << QString(texto).replace(u'\r', u' ') << "\n";
        err.flush();
    }
};

QString peso3(double p)
{
    return QString::number(p, 'f', 3);
}

// One packet of a scale: its text, the weight and the stability.
class LeitorBalanca {
public:
    explicit LeitorBalanca(const TParametrizacaoPeriferico& r) : r_(r)
    {
        generico_ = r.TipoRotinaBalanca.isEmpty() || r.TipoRotinaBalanca.toUpper() == QStringLiteral("G");
        ConfiguraBalancaGenerica(parser_, r);
    }

    QString linha(const QString& pacote)
    {
        const QString texto = QStringLiteral("\"") + EscapaTexto(pacote) + QStringLiteral("\"\t");
        if (generico_) {
            parser_.processarString(pacote);
            if (!parser_.StringProcessada())
                return texto + peso3(parser_.Peso()) + QStringLiteral("\tnão lido");
            return texto + peso3(parser_.Peso()) + QStringLiteral("\t")
                   + (parser_.PesoEstavel() ? QStringLiteral("estável") : QStringLiteral("instável"));
        }
        const LeituraModelo l = ExtraiLeituraFixa(pacote, r_.Balanca, r_.CaracterInicio, r_.CaracterFim,
                                                  r_.PosicoesInicioEstab, r_.PosicoesInicioPeso, r_.TamanhoString);
        bool ok = false;
        const double x = l.peso.trimmed().toDouble(&ok);
        const QString peso = ok ? peso3(x / std::pow(10.0, r_.NumeroDecimais)) : QStringLiteral("-");
        QString estab;
        if (!l.quadro)
            estab = QStringLiteral("sem quadro");
        else
            estab = l.marca == r_.CaracterEstab ? QStringLiteral("estável") : QStringLiteral("instável");
        return texto + peso + QStringLiteral("\t") + estab + QStringLiteral("\tmarca \"") + EscapaTexto(l.marca)
               + QStringLiteral("\"");
    }

private:
    TParametrizacaoPeriferico r_;
    TBalanca parser_;
    bool generico_ = true;
};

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
        out << "\t" << (PortaExiste(p.systemLocation()) ? "livre" : "ocupada") << "\n";
    }
    const QString mapa = ArquivoMapaPortas();
    out << "Nomes das estações (" << (mapa.isEmpty() ? QStringLiteral("sem arquivo de portas") : mapa) << "):\n";
    for (const QString& nome : NomesPortasNumeradas()) {
        const QString caminho = CaminhoPorta(nome);
        QString estado;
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
    DefineAvisos(&avisos);

    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == QStringLiteral("--ajuda") || args.first() == QStringLiteral("ajuda")) {
        out << kAjuda;
        return args.isEmpty() ? 2 : 0;
    }
    const QString comando = args.first();
    const QStringList comValor = {QStringLiteral("estacao"), QStringLiteral("empresa"), QStringLiteral("item"),
                                  QStringLiteral("conexao"), QStringLiteral("porta"), QStringLiteral("arquivo"),
                                  QStringLiteral("pacotes"), QStringLiteral("segundos"), QStringLiteral("intervalo")};
    const QStringList semValor = {QStringLiteral("ajuda")};

    if (comando == QStringLiteral("portas"))
        return listaPortas();
    if (comando == QStringLiteral("etiqueta"))
        return comandoEtiqueta(args.mid(1));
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
        if (!previa.le(args.mid(1), comValor, semValor, rascunho, &erro)) {
            err << "korva-station: " << erro << "\n";
            return 2;
        }
    }
    std::unique_ptr<db::Database> banco;
    if (previa.tem(QStringLiteral("estacao"))) {
        try {
            banco = std::make_unique<db::Database>(db::kDataBase);
            banco->setConnectionString(previa.valor(QStringLiteral("conexao"), qEnvironmentVariable("KORVA_CONNINFO")));
            registro = CarregaParametrosPeriferico(previa.valor(QStringLiteral("empresa"), QStringLiteral("1")).toInt(),
                                                   previa.valor(QStringLiteral("estacao")).toUpper(),
                                                   previa.valor(QStringLiteral("item"), QStringLiteral("0")).toInt(), *banco);
        } catch (const std::exception& e) {
            err << "korva-station: " << QString::fromUtf8(e.what()) << "\n";
            return 1;
        }
        if (!registro.Parametrizado) {
            err << "korva-station: a estação " << previa.valor(QStringLiteral("estacao")).toUpper()
                << " não tem parâmetros nesta empresa\n";
            return 1;
        }
    }
    devsim::Opcoes opcoes;
    opcoes.le(args.mid(1), comValor, semValor, registro, &erro);
    registro.Parametrizado = true;
    const bool balanca = comando == QStringLiteral("balanca");
    if (opcoes.tem(QStringLiteral("porta"))) {
        if (balanca) {
            registro.PortaComunicacao = opcoes.valor(QStringLiteral("porta"));
            registro.balancaComunicacao = QStringLiteral("S");
        } else {
            registro.PortaComunicacaoLeitor = opcoes.valor(QStringLiteral("porta"));
        }
    }
    const int maxPacotes = opcoes.valor(QStringLiteral("pacotes"), QStringLiteral("0")).toInt();
    int pacotes = 0;
    if (opcoes.tem(QStringLiteral("segundos")))
        QTimer::singleShot(int(opcoes.valor(QStringLiteral("segundos")).toDouble() * 1000), &app, &QCoreApplication::quit);

    if (!balanca) {
        QSerialPort porta;
        porta.setObjectName(QStringLiteral("ComPortLeitor"));
        ComDataPacket splitter;
        QObject::connect(&splitter, &ComDataPacket::packet, [&](const QString& codigo) {
            if (maxPacotes > 0 && pacotes >= maxPacotes)
                return;
            out << "\"" << EscapaTexto(codigo) << "\"\t" << codigo.trimmed() << "\n";
            out.flush();
            if (maxPacotes > 0 && ++pacotes >= maxPacotes)
                QCoreApplication::quit();
        });
        if (!AbrePortaLeitor(&porta, &splitter, registro))
            return 1;
        err << "lendo o leitor em " << NomePorta(&porta) << " (" << porta.portName() << ")\n";
        err.flush();
        const int r = app.exec();
        FechaPorta(&porta);
        return r;
    }

    LeitorBalanca leitor(registro);
    // Answers true when the count asked for is reached; packets that were already cut in the
    // same read after that are not shown.
    auto mostra = [&](const QString& pacote) {
        if (maxPacotes > 0 && pacotes >= maxPacotes)
            return true;
        out << leitor.linha(pacote) << "\n";
        out.flush();
        return maxPacotes > 0 && ++pacotes >= maxPacotes;
    };

    if (opcoes.tem(QStringLiteral("arquivo"))) {
        QFile f(opcoes.valor(QStringLiteral("arquivo")));
        if (!f.open(QIODevice::ReadOnly)) {
            err << "korva-station: " << f.fileName() << ": " << f.errorString() << "\n";
            return 1;
        }
        const QByteArray dados = f.readAll();
        QList<QByteArray> cortados;
        auto guarda = [&cortados](const QByteArray& p) { cortados << p; };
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
            c.descarrega(guarda);
        }
        for (const QByteArray& p : std::as_const(cortados))
            if (mostra(QString::fromLatin1(p)))
                break;
        return 0;
    }

    if (registro.balancaComunicacao.toUpper() == QStringLiteral("I")) {
        QTcpSocket socket;
        AbrePorta(&socket, registro);
        if (!AguardaConexao(&socket))
            return 1;
        err << "lendo a balança em " << registro.balancaIP << ":" << registro.balancaIpPorta << "\n";
        err.flush();
        QObject::connect(&socket, &QTcpSocket::readyRead, [&] {
            if (mostra(QString::fromLatin1(socket.readAll())))
                QCoreApplication::quit();
        });
        QObject::connect(&socket, &QTcpSocket::disconnected, &app, &QCoreApplication::quit);
        const int r = app.exec();
        FechaPorta(&socket);
        return r;
    }

    QSerialPort porta;
    porta.setObjectName(QStringLiteral("ComPortBalanca"));
    ComDataPacket splitter;
    splitter.setStartString(DelimitadorBalanca(registro.CaracterInicio));
    splitter.setStopString(DelimitadorBalanca(registro.CaracterFim));
    splitter.setComPort(&porta);
    if (!AbrePorta(&porta, registro) && registro.detectar_porta_serial != 1)
        return 1;
    try {
        DetectaPortaBalanca(registro, &porta);
    } catch (const std::exception& e) {
        err << "korva-station: a porta encontrada não foi gravada: " << QString::fromUtf8(e.what()) << "\n";
    }
    if (!porta.isOpen())
        return 1;
    err << "lendo a balança em " << NomePorta(&porta) << " (" << porta.portName() << ")\n";
    err.flush();
    const bool prix = registro.protocoloBalancaPrix == 1;
    const int intervalo = opcoes.valor(QStringLiteral("intervalo"), QStringLiteral("1000")).toInt();
    QObject::connect(&splitter, &ComDataPacket::packet, [&](const QString& p) {
        if (mostra(p)) {
            QCoreApplication::quit();
            return;
        }
        if (prix)
            QTimer::singleShot(intervalo, &porta, [&] { EnviaComandoPrix(&porta, registro); });
    });
    if (prix)
        EnviaComandoPrix(&porta, registro);
    const int r = app.exec();
    FechaPorta(&porta);
    return r;
}
