// ZPL layouts on a copy of the demo plant: the station's resolution picks the template, one label
// per row to a loopback printer, the layout's use stamped once per label, every failure's message
// with nothing sent or stamped, and the printed bytes read back from a rendered picture.
#include "labels/EtiquetaZPL.h"
#include "labels/ErroEtiqueta.h"

#include "support/BaseDemo.h"
#include "support/ImpressoraRede.h"
#include "support/LeituraZpl.h"

#include <QTemporaryDir>

using namespace labels;
using testsupport::ImpressoraRede;

namespace {

class EtiquetaZPL : public BaseDemo {
protected:
    static void SetUpTestSuite()
    {
        // The base setup must run first, because it creates the scratch copy that adminExec
        // changes. In the SQL, the trigger writes one row each time a layout's last-use time is
        // updated, and usos counts those rows. SECURITY DEFINER lets that insert run as the
        // function's owner when the print updates the layout. The GRANT lets the test's connection
        // read the count.
        BaseDemo::SetUpTestSuite();
        // every stamp of a layout's use is counted; stations without a resolution and with an
        // unknown one; a layout without SQL, and a copy of layout 10 whose barcode marker is
        // misspelt (lower case: it stays in the label unfilled)
        scratch->adminExec(QStringLiteral(R"(
            CREATE TABLE korva_ven.teste_uso_layout (id_layout_exp numeric, em timestamp DEFAULT clock_timestamp());
            CREATE FUNCTION korva_ven.teste_conta_uso() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS $$
            BEGIN INSERT INTO korva_ven.teste_uso_layout (id_layout_exp) VALUES (NEW.id_layout_exp); RETURN NEW; END $$;
            CREATE TRIGGER teste_conta_uso AFTER UPDATE OF data_ultima_utilizacao ON korva_ven.layout_exp
              FOR EACH ROW EXECUTE FUNCTION korva_ven.teste_conta_uso();
            GRANT SELECT ON korva_ven.teste_uso_layout TO korva_user;
            INSERT INTO korva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, resolucao_impressora_zebra)
              VALUES (3, 1, 'DESOSSA03', NULL), (4, 1, 'DESOSSA04', '4');
            INSERT INTO korva_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql, layout_etiqueta)
              VALUES (91, 'Sem SQL', 1, 1, '  ', '^XA^XZ');
            INSERT INTO korva_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql, layout_etiqueta)
              SELECT 92, 'Marcador errado', 1, 1, sql, replace(layout_etiqueta, '<<CODIGO_BARRA>>', '<<codigo_barra>>')
                FROM korva_ven.layout_exp WHERE id_layout_exp = 10;
        )"));
    }

    // The counting table lasts for the whole suite, so tests compare a count taken before the
    // print with the count after it, not with a fixed number.
    int usos(int layout) { return one(QStringLiteral("select count(*) from korva_ven.teste_uso_layout where id_layout_exp = %1").arg(layout)).toInt(); }
    // This is the box number the database holds for an entry lot, the value a printed barcode must
    // scan as.
    QString caixa(int id) { return one(QStringLiteral("select numero_caixa from korva_pcp.lote_entrada where id_lote_entrada = %1").arg(id)); }

    // Prints layout 10 (or another) for a box to the loopback printer; the error's message or "".
    QString imprime(ImpressoraRede& impressora, int layout, const QString& estacao, const TParametrosEtiquetaList& lista,
                    const QString& resolucao = {}, const QString& sqlFixa = {})
    {
        // Only the station is set. With an empty resolution argument, the station's parameter row
        // chooses the template.
        OpcoesLayout op;
        op.estacao = estacao;
        try {
            // A failure surfaces as an ErroEtiqueta whose message is returned. An empty string
            // means the call finished, and that includes the case where the query found no row.
            lista.ImprimeLayout(*database, impressora.endereco(), sqlFixa, resolucao, layout, op);
        } catch (const ErroEtiqueta& e) {
            return e.mensagem();
        }
        return {};
    }
};

// The name is added in lower case while the layout's SQL says :ID_LOTE_ENTRADA, so the binding
// depends on a case-insensitive lookup. The NUMERO_CAIXA parameter is not what the label prints,
// since the scans compare against the database's number.
TParametrosEtiquetaList* caixaDoLayout(TParametrosEtiquetaList& l, const QVariant& id, TFieldType tipo = ftFloat)
{
    l.Add(QStringLiteral("id_lote_entrada"), id, tipo); // the layout says :ID_LOTE_ENTRADA
    l.Add(QStringLiteral("NUMERO_CAIXA"), QStringLiteral("ignorado"), ftString);
    return &l;
}

} // namespace

TEST(ValoresEtiqueta, ColumnValuesAsText)
{
    // A comma as the decimal separator plus a date format. The cases show that null gives empty
    // text, whole doubles drop their fraction, there is no exponent form, and a midnight timestamp
    // prints its date only.
    FormatoValores virgula{u',', QStringLiteral("dd/MM/yyyy")};
    const QList<std::pair<QVariant, QString>> casos = {
        {QVariant(), QString()},
        {QVariant(12.345), QStringLiteral("12,345")},
        {QVariant(500034.0), QStringLiteral("500034")},
        {QVariant(-0.5), QStringLiteral("-0,5")},
        {QVariant(1e20), QStringLiteral("100000000000000000000")},           // never exponent form
        {QVariant(1.5e-7), QStringLiteral("0,00000015")},
        {QVariant(2.0 / 3.0), QStringLiteral("0,666666666666667")},         // 15 significant digits
        {QVariant(qint64(7)), QStringLiteral("7")},
        {QVariant(QDateTime(QDate(2026, 3, 9), QTime(0, 0))), QStringLiteral("09/03/2026")},
        {QVariant(QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7))), QStringLiteral("09/03/2026 14:05:07")},
        {QVariant(QStringLiteral("Peças")), QStringLiteral("Peças")},
    };
    for (const auto& [valor, texto] : casos)
        EXPECT_EQ(TextoDoValor(valor, virgula), texto) << valor.toString().toStdString();
    // TextoNumero keeps a dot as separator, whatever format the labels use.
    EXPECT_EQ(TextoNumero(12.5), QStringLiteral("12.5"));
}

TEST(ValoresEtiqueta, MarkersAreFoundAsWrittenAndReplacedWithoutRegardToCase)
{
    struct Caso {
        QString modelo;
        QString esperado;
    };
    const QStringList colunas = {QStringLiteral("CAIXA"), QStringLiteral("NOME"), QStringLiteral("VAZIO")};
    // VAZIO's value is empty, to show that an empty value still removes its marker.
    const QStringList valores = {QStringLiteral("500034"), QStringLiteral("e700e300"), QString()};
    const QList<Caso> casos = {
        {QStringLiteral("^FD<<CAIXA>>^FS"), QStringLiteral("^FD500034^FS")},
        // a lower-case marker alone is not found; beside the upper-case one both are replaced
        {QStringLiteral("<<caixa>>"), QStringLiteral("<<caixa>>")},
        {QStringLiteral("<<CAIXA>>-<<caixa>>"), QStringLiteral("500034-500034")},
        {QStringLiteral("<<UNICODE NOME>>|<<NOME>>"), QStringLiteral("çã|e700e300")},
        {QStringLiteral("[<<VAZIO>>][<<UNICODE VAZIO>>]"), QStringLiteral("[][]")},
        {QStringLiteral("<<OUTRA>>"), QStringLiteral("<<OUTRA>>")}, // a column the command lacks
    };
    // Each case is matched by its template text alone, so the message on failure names the
    // template.
    for (const Caso& c : casos)
        EXPECT_EQ(PreencheEtiqueta(c.modelo, colunas, valores), c.esperado) << c.modelo.toStdString();
    // a value holding a later column's marker is filled again
    EXPECT_EQ(PreencheEtiqueta(QStringLiteral("<<A>>"), {QStringLiteral("A"), QStringLiteral("B")},
                               {QStringLiteral("x<<B>>"), QStringLiteral("y")}),
              QStringLiteral("xy"));
}

TEST(ValoresEtiqueta, ListOwnsItsRecordsAndFindsNamesWithoutRegardToCase)
{
    TParametrosEtiquetaList l;
    // Add returns the new record's index, so the two calls give 0 and 1.
    EXPECT_EQ(l.Add(QStringLiteral("peso"), 1.5, ftFloat), 0);
    EXPECT_EQ(l.Add(new TParametrosEtiqueta{QStringLiteral("Ação"), QStringLiteral("x"), ftString}), 1);
    EXPECT_EQ(l.GetParam(QStringLiteral("PESO")), l.Get(0));
    // The lookup ignores case for accented letters too. An unknown name yields nullptr rather than
    // throwing.
    EXPECT_EQ(l.GetParam(QStringLiteral("AÇÃO")), l.Get(1));
    EXPECT_EQ(l.GetParam(QStringLiteral("PESO_BRUTO")), nullptr);
}

TEST_F(EtiquetaZPL, StationResolutionPicksTheTemplateAndEachLabelIsStampedOnce)
{
    // LeEtiquetas writes its rendered pictures under this directory.
    QTemporaryDir pasta;
    const QString numero = caixa(500001);
    TParametrosEtiquetaList lista;
    caixaDoLayout(lista, 500001);
    struct Caso {
        QString estacao;
        int layout;
        int dpmm;
        QByteArray largura;
    };
    // DESOSSA03 has a null resolution and SEM_PARAMETRO has no parameter row, and both fall back
    // to the 8 dots/mm template. Layout 92 differs from 10 only in the barcode marker.
    const QList<Caso> casos = {
        {QStringLiteral("DESOSSA01"), 10, 8, "^PW800"},
        {QStringLiteral("DESOSSA02"), 10, 12, "^PW1200"},
        {QStringLiteral("DESOSSA03"), 10, 8, "^PW800"}, // no resolution in the row: 203 dpi
        {QStringLiteral("SEM_PARAMETRO"), 10, 8, "^PW800"},
        {QStringLiteral("DESOSSA01"), 92, 8, "^PW800"}, // the misspelt barcode marker
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estacao.toStdString() + " " + std::to_string(c.layout));
        ImpressoraRede impressora;
        // Counts pile up across cases, so each case compares against its own starting count.
        const int antes = usos(c.layout);
        EXPECT_EQ(imprime(impressora, c.layout, c.estacao, lista), QString());
        ASSERT_TRUE(impressora.esperaConexoes(1));
        const QByteArray zpl = impressora.conexoes().value(0);
        // Every label starts with ^XA and ^CI28, the UTF-8 encoding command, followed by the
        // template's print width.
        EXPECT_TRUE(zpl.startsWith("^XA\n^CI28\n" + c.largura)) << zpl.left(30).toStdString();
        EXPECT_TRUE(zpl.endsWith("^XZ\r\n"));
        EXPECT_TRUE(zpl.contains(QStringLiteral("Peso Líquido: ").toUtf8())); // UTF-8
        EXPECT_TRUE(zpl.contains("^FDSIF 2485 - Produto Inspecionado^FS"));
        EXPECT_EQ(usos(c.layout), antes + 1);

        // what the printer prints scans as the box the database holds
        if (c.estacao == u"DESOSSA01" || c.estacao == u"DESOSSA02") {
            const testsupport::EtiquetasLidas lidas = testsupport::LeEtiquetas(zpl, c.dpmm, pasta.path());
            ASSERT_TRUE(lidas.ok) << lidas.erro.toStdString();
            ASSERT_EQ(lidas.codigos.size(), 1);
            if (c.layout == 10)
                EXPECT_EQ(lidas.codigos[0], QStringList{numero});
            else
                EXPECT_NE(lidas.codigos[0], QStringList{numero}); // an unfilled marker fails the proof
        }
    }
}

TEST_F(EtiquetaZPL, NoRowSendsAndStampsNothingThreeRowsSendThreeLabels)
{
    TParametrosEtiquetaList lista;
    // No entry lot has this id, so the query returns nothing. Then nothing is sent, the 300 ms
    // wait times out, and the count stays the same.
    caixaDoLayout(lista, 999999999);
    ImpressoraRede nenhuma;
    const int antes = usos(10);
    EXPECT_EQ(imprime(nenhuma, 10, QStringLiteral("DESOSSA01"), lista), QString());
    EXPECT_FALSE(nenhuma.esperaConexoes(1, 300));
    EXPECT_EQ(usos(10), antes);

    TParametrosEtiquetaList tres;
    caixaDoLayout(tres, 500001);
    ImpressoraRede impressora;
    // This SQL replaces the layout's own and uses the same parameter twice to select three
    // consecutive lots. ORDER BY makes label i hold lot 500001 + i, and each row is sent as its
    // own connection.
    const QString sqlFixa = QStringLiteral(
        "SELECT l.numero_caixa, l.numero_caixa AS codigo_barra FROM korva_pcp.lote_entrada l "
        " WHERE l.id_lote_entrada BETWEEN :ID_LOTE_ENTRADA AND :ID_LOTE_ENTRADA + 2 ORDER BY l.id_lote_entrada");
    EXPECT_EQ(imprime(impressora, 10, QStringLiteral("DESOSSA01"), tres, {}, sqlFixa), QString());
    ASSERT_TRUE(impressora.esperaConexoes(3));
    const QList<QByteArray> etiquetas = impressora.conexoes();
    ASSERT_EQ(etiquetas.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(etiquetas[i].contains("^FD" + caixa(500001 + i).toUtf8() + "^FS")) << i;
    EXPECT_EQ(usos(10), antes + 3);
}

TEST_F(EtiquetaZPL, EveryFailureHasItsMessageAndNothingIsSentOrStamped)
{
    TParametrosEtiquetaList caixa;
    caixaDoLayout(caixa, 500001);
    TParametrosEtiquetaList semParametro;
    // semParametro is left empty, so the layout's :ID_LOTE_ENTRADA has no matching name.
    // textoNumInteiro declares "abc" as an integer, and the message reports the type by its
    // number.
    TParametrosEtiquetaList textoNumInteiro;
    caixaDoLayout(textoNumInteiro, QStringLiteral("abc"), ftInteger);
    struct Caso {
        int layout;
        QString estacao;
        const TParametrosEtiquetaList* lista;
        QString mensagem;
    };
    // Layout 91 fails at both an 8 and a 12 dots/mm station, so the empty-SQL check does not
    // depend on the resolution. DESOSSA04's unknown "4" is refused before anything is printed.
    const QList<Caso> casos = {
        {20, QStringLiteral("DESOSSA01"), &caixa, QStringLiteral("Layout Etiqueta (20) não localizado. Por favor verifique.")},
        {91, QStringLiteral("DESOSSA01"), &caixa,
         QStringLiteral("O campo Comando SQL do Layout Etiqueta (91) está vazio. Por favor verifique.")},
        {91, QStringLiteral("DESOSSA02"), &caixa,
         QStringLiteral("O campo Comando SQL do Layout Etiqueta (91) está vazio. Por favor verifique.")},
        {10, QStringLiteral("DESOSSA04"), &caixa,
         QStringLiteral("A resolução de impressora \"4\" não é conhecida (1 = 203 dpi, 2 = 300 dpi, 3 = 600 dpi): "
                        "o Layout Etiqueta (10) não foi impresso. Por favor verifique.")},
        {10, QStringLiteral("DESOSSA01"), &semParametro,
         QStringLiteral("Parâmetro (ID_LOTE_ENTRADA) informado no SQL do Layout de Etiqueta (10) não previsto na Rotina de Impressão")},
        {10, QStringLiteral("DESOSSA01"), &textoNumInteiro,
         QStringLiteral("Atenção Problemas no parâmetro ID_LOTE_ENTRADA com valor abc e tipo de dados 3")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        ImpressoraRede impressora;
        const int antes = usos(c.layout);
        EXPECT_EQ(imprime(impressora, c.layout, c.estacao, *c.lista), c.mensagem);
        // A short wait with no connection, together with an unchanged count, shows that every
        // check runs before sending and before stamping the layout's use.
        EXPECT_FALSE(impressora.esperaConexoes(1, 100));
        EXPECT_EQ(usos(c.layout), antes);
    }
    // layout 30 has no 600 dpi template: it prints at 300 dpi and fails only at a 600 dpi station
    ImpressoraRede impressora;
    EXPECT_EQ(imprime(impressora, 30, QStringLiteral("DESOSSA02"), caixa), QString());
    EXPECT_TRUE(impressora.esperaConexoes(1));
    // An explicit resolution of "3" overrides the station's row. It selects the empty 600 dpi
    // template, so the same station that just printed now fails.
    EXPECT_EQ(imprime(impressora, 30, QStringLiteral("DESOSSA02"), caixa, QStringLiteral("3")),
              QStringLiteral("O campo Código ZPL 600 dpi do Layout Etiqueta (30) está vazio. Por favor verifique."));
}
