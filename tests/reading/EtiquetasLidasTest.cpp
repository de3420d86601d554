// The "Etiquetas Lidas" form offscreen, over the list of a hook of three pieces: codes typed by
// hand go to the weighing screen's reading (a stand-in that takes the codes of record 1), the
// counts follow the list, and OK before every label is read and any other way out than OK and
// Cancel are refused with their messages.
#include "reading/U_PesagemDesossaLeituraEtiqueta.h"

#include "support/UiTestSupport.h"

#include "ui/Dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using reading::ListaEtiquetasLidas;

TEST(EtiquetasLidas, LeituraManualContagensESaida)
{
    ui::DialogScript dialogos;
    auto lista = std::make_shared<ListaEtiquetasLidas>();
    lista->qtd_registros = 3;
    QStringList lidos;
    TF_PesagemDesossaLeituraEtiqueta::Tela tela;
    tela.leitorTeclado = [] { return false; };
    tela.leCodigo = [&](const QString& c) {
        lidos << c;
        if (c.startsWith(QStringLiteral("R1000000000001")))
            lista->acrescenta(c);
    };
    TF_PesagemDesossaLeituraEtiqueta f(lista, tela);
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Etiquetas Lidas"));
    EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(f.isModal());
    EXPECT_EQ(f.lblGancheira->text(), QStringLiteral("003"));
    EXPECT_EQ(f.lblLidas->text(), QStringLiteral("000"));
    EXPECT_EQ(f.lblRestantes->text(), QStringLiteral("003"));

    // F12 switches typed labels on.
    EXPECT_FALSE(f.edtCodBarManual->isEnabled());
    QTest::keyClick(&f, Qt::Key_F12);
    ASSERT_TRUE(f.cbCodBarManual->isChecked());
    EXPECT_TRUE(f.edtCodBarManual->isEnabled());

    // A code the reading refuses stays in the field; one it takes is cleared and counted.
    f.edtCodBarManual->setText(QStringLiteral("R100000000000911"));
    f.edtCodBarManualExit();
    EXPECT_EQ(f.edtCodBarManual->text(), QStringLiteral("R100000000000911"));
    for (const char* c : {"R100000000000111", "R100000000000121"}) {
        f.edtCodBarManual->setText(QString::fromLatin1(c));
        f.edtCodBarManualExit();
        EXPECT_TRUE(f.edtCodBarManual->text().isEmpty()) << c;
    }
    EXPECT_EQ(lidos.size(), 3);
    EXPECT_EQ(f.lblLidas->text(), QStringLiteral("002"));
    EXPECT_EQ(f.lblRestantes->text(), QStringLiteral("001"));
    ASSERT_EQ(f.grdEtq->rowCount(), 2);
    EXPECT_EQ(f.grdEtq->item(1, 0)->text(), QStringLiteral("2"));
    EXPECT_EQ(f.grdEtq->item(1, 1)->text(), QStringLiteral("R100000000000121"));

    // OK at two of three labels stays, with the counts.
    f.SpeedButton2Click();
    EXPECT_TRUE(f.isVisible());
    ASSERT_FALSE(dialogos.texts().isEmpty());
    EXPECT_EQ(dialogos.texts().last(),
              ui::WithLineBreaks(QStringLiteral("Foram lidas 2 etiquetas. Porém foi informado 3 peças na gancheira!\r\n"
                                                "Cancele a operação ou complete a leitura!")));
    EXPECT_EQ(lista->fim, ListaEtiquetasLidas::Fim::Aberta);

    // Closing the window or Esc is no way out.
    f.close();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(dialogos.texts().last(),
              QStringLiteral("Você deve confirmar no botão \"OK\" ou cancelar o processo no botão \"Cancela\" para sair desse tela!"));
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());

    // Cancel closes it; the list is marked for the next read to drop.
    f.SpeedButton1Click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(lista->fim, ListaEtiquetasLidas::Fim::Cancelada);
}

TEST(EtiquetasLidas, OkComTodasAsEtiquetasELeitorDeTeclado)
{
    ui::DialogScript dialogos;
    auto lista = std::make_shared<ListaEtiquetasLidas>();
    lista->qtd_registros = 2;
    lista->acrescenta(QStringLiteral("R100000000000111"));
    lista->acrescenta(QStringLiteral("R100000000000121"));
    TF_PesagemDesossaLeituraEtiqueta::Tela tela;
    // a keyboard-wedge reader types the labels: manual entry is on and cannot be switched off
    tela.leitorTeclado = [] { return true; };
    TF_PesagemDesossaLeituraEtiqueta f(lista, tela);
    f.show();
    EXPECT_TRUE(f.cbCodBarManual->isChecked());
    EXPECT_FALSE(f.cbCodBarManual->isEnabled());
    EXPECT_TRUE(f.edtCodBarManual->isEnabled());
    f.SpeedButton2Click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(dialogos.shown().isEmpty());
    EXPECT_EQ(lista->fim, ListaEtiquetasLidas::Fim::Ok);
}
