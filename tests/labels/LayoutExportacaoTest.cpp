// Export layouts printed after a weighing: the label command built from the layout's fields, the
// lines written record by record, and the demo plant's layouts 20 and 21 at a loopback printer.
#include "labels/LayoutExportacao.h"
#include "labels/SaidaPorta.h"

#include "support/BaseDemo.h"
#include "support/ImpressoraRede.h"

using namespace labels;

TEST(LayoutExportacao, FieldExpressionsQuoteConstantsAndColumns)
{
    struct Caso {
        CampoLayout campo;
        QString coluna;
        TipoColuna tipo;
        QString expressao;
    };
    // The helper's fixo argument goes last in CampoLayout. The leading 3 shows up in every
    // expected alias as X3.
    auto campo = [](int fixo, const char* tipo, const QString& conteudo, QVariant tamanho = {}, const char* formato = "") {
        return CampoLayout{3, QString::fromUtf8(tipo), QString::fromUtf8(formato), tamanho, conteudo, fixo};
    };
    // Constants (tipo "C") become SQL literals with quotes doubled. Columns (tipo "V") become
    // double-quoted identifiers with quotes doubled. Numbers go through TO_CHAR with a comma
    // decimal separator, and dates through TO_CHAR with their format. In a fixed-width record, a
    // field with a width is wrapped in RPAD to that width, and a number is also trimmed first.
    const QList<Caso> casos = {
        {campo(1, "C", QStringLiteral("A"), 3), {}, TipoColuna::Texto, QStringLiteral("RPAD('A', 3) AS X3")},
        {campo(0, "C", QStringLiteral("D'Ávila ^FS")), {}, TipoColuna::Texto, QStringLiteral("'D''Ávila ^FS' AS X3")},
        {campo(1, "C", QString(), 4), {}, TipoColuna::Texto, QStringLiteral("RPAD(NULL, 4) AS X3")},
        {campo(1, "V", QStringLiteral("PESO"), 10, "FM990D000"), QStringLiteral("peso"), TipoColuna::Numero,
         QStringLiteral("RPAD(TRIM(TO_CHAR(\"peso\", 'FM990D000', 'NLS_NUMERIC_CHARACTERS='',.''')), 10) AS X3")},
        {campo(0, "V", QStringLiteral("PESO"), 10, "FM990D000"), QStringLiteral("peso"), TipoColuna::Numero,
         QStringLiteral("TO_CHAR(\"peso\", 'FM990D000', 'NLS_NUMERIC_CHARACTERS='',.''') AS X3")},
        {campo(1, "V", QStringLiteral("DATA"), 10, "DD/MM/YYYY"), QStringLiteral("data"), TipoColuna::DataHora,
         QStringLiteral("RPAD(TO_CHAR(\"data\" , 'DD/MM/YYYY'), 10) AS X3")},
        {campo(0, "V", QStringLiteral("DATA"), {}, "DD/MM/YYYY"), QStringLiteral("data"), TipoColuna::DataHora,
         QStringLiteral("TO_CHAR(\"data\", 'DD/MM/YYYY') AS X3")},
        {campo(1, "V", QStringLiteral("NOME"), 5), QStringLiteral("no\"me"), TipoColuna::Texto, QStringLiteral("RPAD(\"no\"\"me\", 5) AS X3")},
        {campo(0, "V", QStringLiteral("NOME")), QStringLiteral("nome"), TipoColuna::Texto, QStringLiteral("\"nome\" AS X3")},
        // a fixed-width record's field without a width is written as it stands
        {campo(1, "V", QStringLiteral("NOME")), QStringLiteral("nome"), TipoColuna::Texto, QStringLiteral("\"nome\" AS X3")},
    };
    for (const Caso& c : casos) {
        QString sql;
        MontaSQLLayout(sql, c.campo, c.coluna, c.tipo);
        EXPECT_EQ(sql, QStringLiteral("SELECT ") + c.expressao);
        // A second call on the same string appends "\n, " and the expression. MontaSQLLayout
        // therefore builds the select list across calls, and only the first call writes "SELECT ".
        MontaSQLLayout(sql, c.campo, c.coluna, c.tipo);
        EXPECT_EQ(sql, QStringLiteral("SELECT ") + c.expressao + QStringLiteral("\n, ") + c.expressao);
    }
    // The newline before ")" keeps the query's trailing "--" comment from swallowing the closing
    // parenthesis. With no columns the outer query selects NULL as LINHA.
    EXPECT_EQ(ComandoLayout({}, QStringLiteral("SELECT 1 -- fim")), QStringLiteral("SELECT NULL LINHA FROM (SELECT 1 -- fim\n) LAYOUT"));
}

TEST(LayoutExportacao, LinesFollowRecordsAndRows)
{
    // Traced from the expectation: cells under the same name X1 join into one line, and X2 with
    // X2_1 form a second line. Trailing spaces go ("abc  " to "abc") while inner ones stay ("A
    // abc"). A null cell adds nothing, so row two gives "B".
    const QStringList colunas = {QStringLiteral("X1"), QStringLiteral("X1"), QStringLiteral("X2"), QStringLiteral("X2_1")};
    const QList<QStringList> linhas = {
        {QStringLiteral("A  "), QStringLiteral("abc  "), QStringLiteral("^FD"), QStringLiteral("1^FS ")},
        {QStringLiteral("B"), QString(), QStringLiteral("^FD"), QStringLiteral("2^FS")},
    };
    EXPECT_EQ(LinhasDoLayout(colunas, linhas),
              (QStringList{QStringLiteral("A  abc"), QStringLiteral("^FD1^FS"), QStringLiteral("B"), QStringLiteral("^FD2^FS")}));
    // Null cells still give a line each, so two rows yield two empty lines rather than none.
    EXPECT_EQ(LinhasDoLayout({QStringLiteral("LINHA")}, {{QString()}, {QString()}}), (QStringList{QString(), QString()}));
    // Every line, the last and the empty ones included, ends in CR LF, and the result is UTF-8.
    EXPECT_EQ(TextoDasLinhas({QStringLiteral("Peças"), QString()}), QStringLiteral("Peças\r\n\r\n").toUtf8());
}

namespace {

class LayoutDemo : public BaseDemo {
protected:
    static void SetUpTestSuite()
    {
        // Layout 93 is added to the demo data. Record 931 is fixed-width, with 'A' at width 3 and
        // NOME at width 5. Record 932 is not, and formats the number 7 with FM00.
        BaseDemo::SetUpTestSuite();
        // a fixed-width record: "A" to width 3, a text column to width 5
        scratch->adminExec(QStringLiteral(R"(
            INSERT INTO korva_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql)
              VALUES (93, 'Largura fixa', 1, 0, 'SELECT ''abc''::text AS nome, 7 AS n');
            INSERT INTO korva_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)
              VALUES (931, 93, 1, 1), (932, 93, 2, 0);
            INSERT INTO korva_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, nome)
              VALUES (9311, 931, 1, 'C', NULL, 3, 'A', 'a'), (9312, 931, 2, 'V', NULL, 5, 'NOME', 'nome'),
                     (9321, 932, 1, 'C', NULL, NULL, 'N=', 'n'), (9322, 932, 2, 'V', 'FM00', NULL, 'N', 'n');
        )"));
    }
};

} // namespace

TEST_F(LayoutDemo, DemoLayoutsPrintTheirLinesInRecordOrder)
{
    const QDateTime producao(QDate(2026, 12, 15), QTime(0, 0));
    const QDateTime abate(QDate(2026, 12, 13), QTime(0, 0));
    // The DateTime parameters come out as day/month/year in the lines. The null DIA leaves an
    // empty value after "DIA: ".
    const QStringList destino = LinhasLayoutExportacao(
        *database, 20,
        {{QStringLiteral("LOTE"), db::ParamType::String, QStringLiteral("1518")},
         {QStringLiteral("DATA_PRODUCAO"), db::ParamType::DateTime, producao},
         {QStringLiteral("DATA_ABATE"), db::ParamType::DateTime, abate},
         {QStringLiteral("DIA"), db::ParamType::String, QVariant()}});
    EXPECT_EQ(destino, (QStringList{
                           QStringLiteral("^XA^CI28^PW800^LL400^FO600,20^XGR:SIF2485.GRF,1,1^FS"),
                           QStringLiteral("^FO30,30^A0N,30,30^FDLOTE: 1518^FS"),
                           QStringLiteral("^FO30,80^A0N,30,30^FDDATA DE ABATE: 13/12/2026^FS"),
                           QStringLiteral("^FO30,130^A0N,30,30^FDDATA DE PRODUÇÃO: 15/12/2026^FS"),
                           QStringLiteral("^FO30,180^A0N,30,30^FDDIA: ^FS"),
                           QStringLiteral("^FO30,230^A0N,30,30^FDSIF: 2485^FS"),
                           QStringLiteral("^XZ"),
                       }));

    const QStringList linha = LinhasLayoutExportacao(*database, 21, {{QStringLiteral("ID_ORDEM_PRODUCAO"), db::ParamType::Float, 2001}});
    ASSERT_EQ(linha.size(), 4);
    // The fixed-width line pads its command prefix to 21 characters and the product name to 40.
    EXPECT_EQ(linha[1], QStringLiteral("^FO20,20^A0N,28,28^FD").leftJustified(21) + QStringLiteral("Retalho Bovino 80/20").leftJustified(40) + QStringLiteral("^FS"));
    // Only the prefix is checked, because the rest of the line depends on the demo data's counts.
    EXPECT_TRUE(linha[2].startsWith(QStringLiteral("^FO20,70^A0N,28,28^FDO.P. 201  Peças: "))) << linha[2].toStdString();

    // Traced: 'A' padded to 3 gives "A  ", and 'abc' padded to 5 and then trimmed gives "A  abc".
    // 7 with FM00 gives "07".
    EXPECT_EQ(LinhasLayoutExportacao(*database, 93, {}), (QStringList{QStringLiteral("A  abc"), QStringLiteral("N=07")}));

    // the lines reach the printer in one write, UTF-8 with CR LF
    testsupport::ImpressoraRede impressora;
    EnviaLinhas(destino, impressora.endereco());
    ASSERT_TRUE(impressora.esperaConexoes(1));
    // One connection carries exactly TextoDasLinhas of the lines, so they arrive in one write.
    EXPECT_EQ(impressora.conexoes().value(0), TextoDasLinhas(destino));
    EXPECT_TRUE(impressora.conexoes().value(0).contains(QStringLiteral("PRODUÇÃO: 15/12/2026^FS\r\n").toUtf8()));
}
