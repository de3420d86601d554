// The weighing screen reaches the return screen through its returns service: "&Retornar
// Matéria-Prima" releases the weighing screen's scale and reader (the demo station DESOSSA01: its
// default scale and its serial reader on socat pseudo-terminals), the return screen opens them for
// itself, and closing it gives them back.
#include "returns/ServicoRetornosTela.h"
#include "returns/U_PesagemDesossaRetorno.h"

#include "support/EstacaoDeTeste.h"
#include "../weighing/PortasDeTeste.h"

#include "devices/SessaoBalanca.h"
#include "devices/SessaoLeitor.h"
#include "ui/Dialogs.h"
#include "weighing/ControlesPesagem.h"
#include "weighing/RegrasPesagem.h"
#include "weighing/core/ServicosPesagem.h"

#include <QRadioButton>
#include <QSerialPort>
#include <QToolButton>

using linhas::espera;

class RetornoDaTelaPesagem : public EstacaoDeTeste<TF_PesagemDesossaDetalhe> {};

TEST_F(RetornoDaTelaPesagem, TheReturnScreenTakesTheScaleAndReaderAndGivesThemBack)
{
    PortasDeTeste portas(dir.path());
    ASSERT_TRUE(portas.prontas());
    TF_PesagemDesossaDetalhe& t = abre(QStringLiteral("2001"), QStringLiteral("Industrializados"));
    weighing::ServicosPesagem servicos = weighing::ServicosPesagem::Padrao();
    servicos.retornos = std::make_shared<returns::ServicoRetornosTela>();
    t.DefineServicos(servicos);
    ASSERT_TRUE(t.btnRetornarMateriaPrima->isVisible());
    // order 2001's line reads labels without the scale: in "Leitor e Balança" the screen opens the
    // scale chosen in its combo (the default one, serial on COM1) besides the reader
    t.cxRadioGroup1->item(weighing::feLeitorBalanca)->click();
    ASSERT_EQ(t.FormaEntrada(), weighing::feLeitorBalanca);
    ASSERT_EQ(t.parametroPeriferico.balancaComunicacao, u"S");
    ASSERT_TRUE(espera([&] { return t.sessaoBalanca->emUso() && t.ComPortLeitor->isOpen(); }))
        << "scale in use " << t.sessaoBalanca->emUso() << ", network " << t.sessaoBalanca->rede() << ", reader open "
        << t.ComPortLeitor->isOpen();

    ui::DialogScript script;
    bool mostrada = false;
    script.answer([&](QDialog& d) {
        auto* r = qobject_cast<TF_PesagemDesossaRetorno*>(&d);
        EXPECT_NE(r, nullptr);
        if (!r)
            return int(ui::mrCancel);
        mostrada = true;
        // the weighing screen let its devices go; the return screen has them
        EXPECT_FALSE(t.sessaoBalanca->emUso());
        EXPECT_FALSE(t.ComPortLeitor->isOpen());
        EXPECT_TRUE(espera([&] { return r->sessaoBalanca()->emUso() && r->sessaoLeitor()->porta()->isOpen(); }));
        EXPECT_FALSE(r->sessaoBalanca()->rede());
        EXPECT_EQ(r->idOrdemProducao(), 2001);
        return int(ui::mrOk);
    });
    t.btnRetornarMateriaPrima->click();
    EXPECT_TRUE(mostrada);
    EXPECT_EQ(script.shown().size(), 1) << script.texts().join(u'|').toStdString();
    // given back
    EXPECT_TRUE(espera([&] { return t.sessaoBalanca->emUso() && t.ComPortLeitor->isOpen(); }));
}
