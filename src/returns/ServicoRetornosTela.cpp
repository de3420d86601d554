/*
 * Collects what the return screen needs and shows that screen modally. The order id comes from the
 * order list's current record. The station record and trolley tare come only when the owner is the
 * weighing detail screen. The callback lets the return screen move the list to another order.
 */
#include "ServicoRetornosTela.h"

#include "U_PesagemDesossaRetorno.h"

#include "db/Values.h"
#include "ui/Dialogs.h"
#include "ui/NumEdit.h"
#include "weighing/U_PesagemDesossa.h"
#include "weighing/U_PesagemDesossaDetalhe.h"

namespace returns {

void ServicoRetornosTela::MostraRetornoMateriaPrima(weighing::ContextoPesagem& contexto, QWidget* dono)
{
    TF_PesagemDesossa* lista = F_PesagemDesossa.data();
    if (!lista)
        return;
    DadosTelaRetorno dados;
    dados.idOrdemProducao = db::numberOf(db::fieldValue(lista->Q_PesagemDesossa, QStringLiteral("ID_ORDEM_PRODUCAO")));
    if (auto* tela = qobject_cast<TF_PesagemDesossaDetalhe*>(dono)) {
        dados.parametroPeriferico = tela->parametroPeriferico;
        dados.taraPolia = tela->NumEdit1->Value();
    }
    dados.avisos = contexto.avisos;
    // the order list follows the order of the product chosen on the return screen
    dados.aoTrocarOrdem = [lista = QPointer<TF_PesagemDesossa>(lista)](double idOrdem) {
        if (!lista)
            return;
        db::Query& q = lista->Q_PesagemDesossa;
        const int atual = q.RecNo();
        // Records are numbered from 1. When no record matches, the cursor goes back to where it
        // was, so an unknown order leaves the list as it stood.
        for (int i = 1; i <= q.RecordCount(); ++i) {
            q.setRecNo(i);
            if (db::numberOf(db::fieldValue(q, QStringLiteral("ID_ORDEM_PRODUCAO"))) == idOrdem) {
                lista->PosicionaOrdem(i);
                return;
            }
        }
        q.setRecNo(atual);
    };
    TF_PesagemDesossaRetorno tela(dados, dono);
    ui::ExecModal(tela);
}

} // namespace returns
