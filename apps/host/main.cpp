// Host program of the deboning-weighing module. For now it opens the plant's database from the
// usual PG* settings and reports the session as the module sees it.
#include "db/Database.h"
#include "session/SessionRoutines.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    try {
        db::Database database(db::kDataBase);
        database.setConnectionString(qEnvironmentVariable("KORVA_CONNINFO"));
        database.open();
        out << "Estação: " << session::NomeEstacao() << "\n"
            << "Usuário: " << session::UsuarioBanco() << "\n"
            << "Servidor: " << session::DataHoraServidor().toString("dd/MM/yyyy HH:mm:ss") << "\n";
    } catch (const std::exception& e) {
        QTextStream(stderr) << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    return 0;
}
