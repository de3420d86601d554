#include "U_Library.h"

#include "ServicosModulo.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"
#include "U_PesagemDesossa.h"

#include "app/Clock.h"
#include "app/Exceptions.h"
#include "app/FormatSettings.h"
#include "labels/U_GeraEtiquetaProducao.h"
#include "session/SessionRoutines.h"
#include "ui/C_PesquisaGlobal5.h"
#include "ui/Dialogs.h"
#include "ui/Language.h"

#include <QApplication>
#include <QList>
#include <QPointer>

#include <memory>

namespace module {

namespace {

bool carregada = false;
// Order lists opened without a modal loop: they live until the library is unloaded.
QList<QPointer<QWidget>> formsDaAplicacao;

} // namespace

bool BibliotecaCarregada() { return carregada; }

void CarregaBiblioteca()
{
    if (carregada)
        return;
    if (!qApp)
        throw std::runtime_error("O módulo precisa do objeto de aplicação do programa hospedeiro.");
    // The globals in their order: the shared search dialog, the error form, the data module.
    if (!F_PesquisaGlobal5)
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    F_Erro = new TF_Erro(nullptr);
    DataModule_Library = new TDataModule_Library(nullptr);
    korva::app::FormatSettings::SetShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    carregada = true;
}

void LiberaBiblioteca()
{
    if (!carregada)
        return;
    // Label runs still printing end first (their workers are the library's code), within a bound.
    TGeraEtiquetaTesteira::EsperaTodas(10000);
    korva::app::SetExceptionHandler(nullptr);
    for (const QPointer<QWidget>& f : std::as_const(formsDaAplicacao))
        delete f.data();
    formsDaAplicacao.clear();
    // Each module variable is cleared before its object goes, in the order of creation.
    TF_PesquisaGlobal5* pesquisa = F_PesquisaGlobal5;
    F_PesquisaGlobal5 = nullptr;
    delete pesquisa;
    TF_Erro* erro = F_Erro;
    F_Erro = nullptr;
    delete erro;
    TDataModule_Library* dados = DataModule_Library;
    DataModule_Library = nullptr;
    delete dados;
    // The translations live in the library: they go before it is unloaded.
    ui::AplicaIdioma(ui::Portugues);
    carregada = false;
}

void DBSync(PGconn* handle)
{
    CarregaBiblioteca();
    korva::app::SetExceptionHandler([](QObject* sender, std::exception_ptr error) {
        if (F_Erro)
            F_Erro->Translate(sender, error);
    });
    db::Database& database = *DataModule_Library->Database1;
    database.close();
    database.attachHandle(handle);
    const QString linhas = session::LeParametrosSessao(database);
    database.attachHandle(nullptr);
    database.params() = linhas.split(u'\n', Qt::SkipEmptyParts);
    database.attachHandle(handle);
    ui::AplicaIdioma(ui::IdiomaDoParametro(database.paramValue(QStringLiteral("LANGUAGE"))));
}

bool RelogioAceito(const QDateTime& servidor, const QDateTime& estacao)
{
    constexpr qint64 tresHoras = 3 * 3600;
    return estacao >= servidor.addSecs(-tresHoras) && estacao <= servidor.addSecs(tresHoras);
}

void ExF_PesagemDesossa(bool modal)
{
    CarregaBiblioteca();
    std::unique_ptr<TF_PesagemDesossa> form(new TF_PesagemDesossa(nullptr));
    form->DefineServicos(ServicosDoModulo());
    F_PesagemDesossa = form.get();
    const QDateTime servidor = session::DataHoraServidor();
    const QDateTime estacao = korva::app::WorkstationNow();
    if (!modal) {
        form->show();
        formsDaAplicacao.append(form.release());
        return;
    }
    if (!RelogioAceito(servidor, estacao)) {
        ui::ShowWarning(QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        return;
    }
    ui::ExecModal(*form);
}

} // namespace module
