#pragma once

#include "db/Database.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

// GRF graphics (the ZPL printer's stored images) sent to the label printer so that layouts can
// recall them from its memory: the packages a screen's layouts need, their files, and the sending
// with its log. No widgets: the GRF forms drive it.
namespace labels::grf {

struct Pacote {
    bool selecionado = false;
    double id = 0;
    QString descricao;
};

struct Arquivo {
    bool selecionado = true;
    double id = 0;          // ID_ARQUIVOS_GRF
    QString nome;           // NOME_ARQUIVO
    QString pacote;         // the package's description
    QString status;
};

// Every package (KORVA_PCP.PACOTE_GRF by id), unmarked.
std::vector<Pacote> Pacotes(db::Database& db);
// The packages the layouts of scratch list 99 need (KORVA_VEN.LAYOUT_EXP_GRF), ascending.
QList<double> PacotesExigidos(db::Database& db);
// Marks exactly the packages whose ids the required list holds (both lists ascending).
void PreMarca(std::vector<Pacote>& pacotes, const QList<double>& exigidos);
// The layouts of scratch list 99: (id, description), ascending.
QList<std::pair<double, QString>> LayoutsUtilizados(db::Database& db);
// The files of the marked packages (scratch list 1 is filled with them), every file marked.
std::vector<Arquivo> ArquivosDosPacotes(db::Database& db, const std::vector<Pacote>& pacotes);

// The upload log (korva_pcp.arquivos_grf_impressao). It never commits a transaction of the
// caller's: while the screen's connection has one open (a hook rack or pallet being read), the
// rows are written on a connection of their own, opened like the screen's, and commit there.
class RegistroEnvios {
public:
    explicit RegistroEnvios(db::Database& principal);
    ~RegistroEnvios();
    void Registra(const Arquivo& arquivo, const QString& porta, const QString& estacao);

private:
    db::Database& principal_;
    std::unique_ptr<db::Database> propria_;
};

// Sends one file's stored text to the port byte for byte (UTF-8, no line end added; TSPRN and PRN
// the printer's text device) and logs it. Returns the log line ("SUCESSO: Arquivo X OK!" or
// "FALHA: ...") and sets the file's status and mark (a file sent is unmarked).
QString EnviaArquivo(db::Database& db, RegistroEnvios& registro, Arquivo& arquivo, const QString& porta,
                     const QString& estacao);

} // namespace labels::grf
