/*
 * Sets up the module's database object and the grid texts. The constructor builds Database1 from
 * the settings' connection string plus password and registers Database1AfterConnect as the hook
 * run after a connect. It then loads the translation file. The hook sets role, session formats,
 * company and application name on the session, in that order.
 */
#include "U_Datamodule_Library.h"

#include "app/Settings.h"
#include "db/Query.h"
#include "session/SessionRoutines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

TDataModule_Library* DataModule_Library = nullptr;

namespace {

static const db::Sql Q_NLS{"module.SetNlsParameters", {"SELECT korva.set_nls_parameters()"}};
static const db::Sql Q_Empresa{"module.SetEmpresa", {"SELECT pkg_korva.set_empresa(:empresa)"}};
static const db::Sql Q_NomeSessao{"module.SetApplicationName", {"SELECT set_config('application_name', :nome, false)"}};

// A libpq connection string with the password added, quoted as libpq reads it.
QString comSenha(const QString& conninfo, const QString& senha)
{
    if (senha.isEmpty())
        return conninfo;
    QString v = senha;
    // Backslashes are doubled before quotes are escaped, so the backslash added for a quote is not
    // doubled again: a'b\c becomes a\'b\\c, giving password='a\'b\\c'.
    v.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return conninfo + QStringLiteral(" password='") + v + u'\'';
}

} // namespace

bool TcxLocalizer::LoadFromIniFile(const QString& arquivo)
{
    QSettings ini(arquivo, QSettings::IniFormat);
    // On a read error Textos keeps what it held, and DataModuleCreate leaves Active false.
    if (ini.status() != QSettings::NoError)
        return false;
    Textos.clear();
    // Keys come as QSettings returns them (group/key) and are stored uppercased, so keys that
    // differ only in case collapse into one entry.
    for (const QString& chave : ini.allKeys())
        Textos.insert(chave.toUpper(), ini.value(chave).toString());
    return true;
}

QString TcxLocalizer::Texto(const QString& chave, const QString& padrao) const
{
    // While inactive every lookup gives padrao; when active the key is uppercased to match how the
    // file was stored.
    if (!Active)
        return padrao;
    return Textos.value(chave.toUpper(), padrao);
}

TDataModule_Library::TDataModule_Library(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1 = std::make_unique<db::Database>(db::kDataBase);
    Database1->setConnectionString(comSenha(korva::app::Setting(QStringLiteral("Database/ConnectionString")).toString(),
                                            korva::app::Setting(QStringLiteral("Database/Password")).toString()));
    Database1->setAfterConnect([this](db::Database& database) { Database1AfterConnect(database); });
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() = default;

void TDataModule_Library::DataModuleCreate()
{
    const QString arquivo = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("traducaodevexpress.ini"));
    if (QFileInfo::exists(arquivo) && cxLocalizer.LoadFromIniFile(arquivo))
        cxLocalizer.Active = true;
}

void TDataModule_Library::Database1AfterConnect(db::Database& database)
{
    // The role is a plain identifier of the installation's settings, never anything else.
    const QString papel = korva::app::Setting(QStringLiteral("Database/Role"), QStringLiteral("KORVA_USER")).toString().trimmed();
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    // SET ROLE takes no bind parameter, so the name must match a plain identifier before it is
    // joined to the statement. An empty setting skips the role. A value like 'abc;x' throws
    // DbError and the rest of the setup does not run.
    if (!papel.isEmpty()) {
        if (!identificador.match(papel).hasMatch())
            throw db::DbError(QStringLiteral("Papel de banco de dados inválido na configuração do módulo."));
        database.executeScript(QStringLiteral("SET ROLE ") + papel);
    }

    db::Query nls(database);
    nls.setSQL(Q_NLS);
    nls.Open();

    bool ok = false;
    double empresa = database.paramValue(QStringLiteral("DEFAULT COMPANY")).trimmed().toDouble(&ok);
    if (!ok)
        empresa = 1;
    db::Query q(database);
    q.setSQL(Q_Empresa);
    q.ParamByName(QStringLiteral("empresa")).setFloat(empresa);
    q.Open();

    // the station's name on the server's list of sessions
    db::Query nome(database);
    nome.setSQL(Q_NomeSessao);
    nome.ParamByName(QStringLiteral("nome")).setString(session::NomeEstacao());
    nome.Open();
}
