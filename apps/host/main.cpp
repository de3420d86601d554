// Host program of the deboning-weighing module, standing in for the suite's desktop host.
//
// It opens the plant's database (a libpq connection string in --conninfo or KORVA_CONNINFO; the
// usual PG* environment otherwise), sets up its session (formats, company), writes its connection
// parameters as "*BDE*" rows of korva.korva_session, loads the module library at run time, calls
// DBSync with its open connection, Ex_F_PesagemDesossa (modal unless --nao-modal) and LibExit,
// and unloads the library.
//
//   korva-desossa [--nao-modal] [--idioma pt|es|en] [--empresa N] [--modulo ARQUIVO]
//                 [--conninfo TEXTO] [--captura ARQUIVO.png]
//
// --captura (or KORVA_HOST_SCREENSHOT) saves a picture of the screen once the module's first
// window is up, then closes it: proof that the host runs on a (virtual) display. --help answers
// without a display (the widgets' application is created only to run the module).
#include "app/Application.h"
#include "app/Exceptions.h"
#include "app/Instalacao.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

using DBSyncFn = void (*)(void*, void*, void*);
using ExFn = void (*)(void*, unsigned char);
using LibExitFn = void (*)();

void erro(const QString& texto) { QTextStream(stderr) << texto << Qt::endl; }

int idiomaDe(const QString& valor)
{
    const QString v = valor.trimmed().toLower();
    if (v == QLatin1String("es") || v == QLatin1String("2") || v.startsWith(QLatin1String("espa")))
        return 2;
    if (v == QLatin1String("en") || v == QLatin1String("3") || v.startsWith(QLatin1String("ingl"))
        || v.startsWith(QLatin1String("engl")))
        return 3;
    return 1;
}

// The suite's host session: formats, company and the parameter rows the module reads.
void preparaSessao(db::Database& banco, int empresa, int idioma)
{
    db::Query q(banco);
    q.setSQL(QStringLiteral("SELECT korva.set_nls_parameters()"));
    q.Open();
    q.setSQL(QStringLiteral("SELECT pkg_korva.set_empresa(:empresa)"));
    q.ParamByName(QStringLiteral("empresa")).setInteger(empresa);
    q.Open();

    q.setSQL(QStringLiteral("SELECT current_database() BANCO, session_user USUARIO FROM dual"));
    q.Open();
    QList<QPair<QString, QString>> parametros{
        {QStringLiteral("SERVER NAME"), q.FieldByName(QStringLiteral("BANCO")).AsString()},
        {QStringLiteral("USER NAME"), q.FieldByName(QStringLiteral("USUARIO")).AsString()},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(empresa)}};
    if (idioma != 1)
        parametros.append({QStringLiteral("LANGUAGE"), QString::number(idioma)});

    db::Transaction t(banco);
    db::Query apaga(banco);
    apaga.setSQL(QStringLiteral("DELETE FROM korva.korva_session WHERE name LIKE '*BDE*%'"));
    apaga.ExecSQL();
    db::Query insere(banco);
    insere.setSQL(QStringLiteral("INSERT INTO korva.korva_session (name, c_value, n_value) VALUES (:nome, :valor, :ordem)"));
    int ordem = 0;
    for (const auto& p : parametros) {
        insere.ParamByName(QStringLiteral("nome")).setString(QStringLiteral("*BDE*") + p.first);
        insere.ParamByName(QStringLiteral("valor")).setString(p.second);
        insere.ParamByName(QStringLiteral("ordem")).setInteger(++ordem);
        insere.ExecSQL();
    }
    t.commit();
}

// Saves a picture of the screen once a window of the module is up, then closes that window.
void agendaCaptura(const QString& arquivo)
{
    auto* timer = new QTimer(qApp);
    auto inicio = std::make_shared<qint64>(0);
    auto vista = std::make_shared<QPointer<QWidget>>();
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, arquivo, inicio, vista] {
        *inicio += timer->interval();
        if (!*vista) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed()
                    && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)) {
                    *vista = w;
                    *inicio = 0; // let it paint
                    break;
                }
            }
            if (!*vista && *inicio > 30000) {
                erro(QStringLiteral("Nenhuma janela do módulo apareceu."));
                timer->stop();
                QCoreApplication::exit(2);
            }
            return;
        }
        if (*inicio < 800)
            return;
        timer->stop();
        QWidget* w = vista->data();
        QPixmap tela;
        if (QScreen* s = w->screen())
            tela = s->grabWindow(0);
        if (tela.isNull() || QGuiApplication::platformName() == QLatin1String("offscreen"))
            tela = w->grab();
        if (tela.save(arquivo))
            erro(QStringLiteral("Captura gravada em %1 (%2: \"%3\")").arg(arquivo, QString::fromLatin1(w->metaObject()->className()), w->windowTitle()));
        else
            erro(QStringLiteral("Não foi possível gravar a captura em %1").arg(arquivo));
        w->close();
    });
    timer->start(100);
}

// The host's options; the defaults come from the environment.
struct LinhaDeComando {
    QCommandLineParser cmd;
    QCommandLineOption naoModal{QStringLiteral("nao-modal"), QStringLiteral("Abre a lista sem laço modal.")};
    QCommandLineOption idioma{QStringLiteral("idioma"), QStringLiteral("Idioma das telas: pt, es ou en (KORVA_IDIOMA)."),
                              QStringLiteral("idioma"), qEnvironmentVariable("KORVA_IDIOMA", QStringLiteral("pt"))};
    QCommandLineOption empresa{QStringLiteral("empresa"), QStringLiteral("Empresa da sessão (KORVA_EMPRESA)."),
                               QStringLiteral("codigo"), qEnvironmentVariable("KORVA_EMPRESA", QStringLiteral("1"))};
    QCommandLineOption modulo{QStringLiteral("modulo"), QStringLiteral("Biblioteca do módulo (KORVA_MODULE)."),
                              QStringLiteral("arquivo"), qEnvironmentVariable("KORVA_MODULE")};
    QCommandLineOption conninfo{QStringLiteral("conninfo"),
                                QStringLiteral("Conexão libpq, por exemplo \"dbname=korva user=OPERADOR\" "
                                               "(KORVA_CONNINFO; sem ela, as variáveis PG*)."),
                                QStringLiteral("texto"), qEnvironmentVariable("KORVA_CONNINFO")};
    QCommandLineOption captura{QStringLiteral("captura"),
                               QStringLiteral("Grava a primeira janela do módulo em um PNG e a fecha (KORVA_HOST_SCREENSHOT)."),
                               QStringLiteral("arquivo"), qEnvironmentVariable("KORVA_HOST_SCREENSHOT")};

    LinhaDeComando()
    {
        cmd.setApplicationDescription(
            QStringLiteral("Pesagem da desossa: abre a lista de ordens de produção (\"Entrada Produção\") da estação.\n"
                           "A estação é o nome do computador, ou a variável ClientName."));
        cmd.addHelpOption();
        cmd.addOptions({naoModal, idioma, empresa, modulo, conninfo, captura});
    }
};

bool pedeAjuda(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--help" || a == "-h" || a == "-?" || a == "--help-all")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (pedeAjuda(argc, argv)) {
        // no display is needed to tell how the host is run
        QCoreApplication nucleo(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("korva-desossa"));
        LinhaDeComando l;
        l.cmd.process(nucleo); // prints the help and leaves
        return 0;
    }

    korva::app::Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korva-desossa"));

    LinhaDeComando linha;
    QCommandLineParser& cmd = linha.cmd;
    const QCommandLineOption& naoModal = linha.naoModal;
    const QCommandLineOption& idioma = linha.idioma;
    const QCommandLineOption& empresa = linha.empresa;
    const QCommandLineOption& modulo = linha.modulo;
    const QCommandLineOption& conninfo = linha.conninfo;
    const QCommandLineOption& captura = linha.captura;
    cmd.process(app);

    // Installed: the module of the package beside the program; from the build tree: the one built
    // with it.
    QString arquivoModulo = cmd.value(modulo);
    if (arquivoModulo.isEmpty()) {
        const QString instalada = korva::app::PastaBibliotecasInstalada();
        arquivoModulo = QDir(instalada).filePath(QStringLiteral("libkorva_desossa.so"));
        if (instalada.isEmpty() || !QFileInfo::exists(arquivoModulo))
            arquivoModulo = QStringLiteral(KORVA_MODULE_PADRAO);
        if (!QFileInfo::exists(arquivoModulo))
            arquivoModulo = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("korva_desossa"));
    }

    db::Database banco(QStringLiteral("Host"));
    try {
        banco.setConnectionString(cmd.value(conninfo));
        banco.open();
        preparaSessao(banco, cmd.value(empresa).toInt(), idiomaDe(cmd.value(idioma)));
    } catch (const std::exception& e) {
        erro(QStringLiteral("Não foi possível abrir o banco de dados: ") + QString::fromUtf8(e.what()));
        return 1;
    }

    QLibrary biblioteca(arquivoModulo);
    if (!biblioteca.load()) {
        erro(QStringLiteral("Não foi possível carregar o módulo: ") + biblioteca.errorString());
        return 1;
    }
    auto dbSync = reinterpret_cast<DBSyncFn>(biblioteca.resolve("DBSync"));
    auto exF = reinterpret_cast<ExFn>(biblioteca.resolve("Ex_F_PesagemDesossa"));
    auto libExit = reinterpret_cast<LibExitFn>(biblioteca.resolve("LibExit"));
    if (!dbSync || !exF || !libExit) {
        erro(QStringLiteral("O módulo não exporta DBSync, Ex_F_PesagemDesossa e LibExit."));
        return 1;
    }

    if (!cmd.value(captura).isEmpty())
        agendaCaptura(cmd.value(captura));

    int resultado = 0;
    try {
        dbSync(nullptr, banco.handle(), nullptr);
        const bool modal = !cmd.isSet(naoModal);
        exF(nullptr, modal ? 1 : 0);
        if (!modal && !QApplication::topLevelWidgets().isEmpty())
            resultado = app.exec();
    } catch (...) {
        const auto e = std::current_exception();
        erro(korva::app::ExceptionMessage(e));
        // The module's error form shows it when the module got that far.
        if (korva::app::HasExceptionHandler())
            korva::app::HandleException(nullptr, e);
        resultado = 1;
    }
    libExit();
    biblioteca.unload();
    banco.close();
    return resultado;
}
