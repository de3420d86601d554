// The weighing screen's entry modes, key map and product statements as tables, without widgets.
#include "weighing/RegrasModos.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <ostream>

// Gives googletest a readable form for QString values in failure messages, printing them in quotes
// through toStdString, so mismatched strings show as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace weighing;

// Checks each entry mode's letter and screen flags against one table, and what the lookups return
// for a number outside the four modes.
TEST(RegrasModos, EachModeItsValueAndWhatItShowsAndOpens)
{
    // One expected row: the mode number, its one-letter value, then eight flags in the same order
    // as the ModoEntrada fields compared below.
    struct Linha {
        int item;
        char valor;
        bool balanca, leitura, seletor, tara, enderecamento, peso, etiqueta, f1;
    };
    // Only the scale modes ('B' and 'A') take the weight from the scale. Only the reader modes
    // ('L' and 'A') read labels. Only 'B' opens and closes with F1.
    const Linha tabela[] = {
        {feBalanca, 'B', true, false, true, true, true, true, false, true},
        {feManual, 'M', false, false, false, false, true, false, false, false},
        {feLeitor, 'L', false, true, false, false, false, false, true, false},
        {feLeitorBalanca, 'A', true, true, true, true, false, true, true, false},
    };
    for (const Linha& l : tabela) {
        // Tags any failure with the mode number, since one loop covers all four rows.
        SCOPED_TRACE(l.item);
        const ModoEntrada& m = DadosModo(l.item);
        EXPECT_EQ(m.item, l.item);
        EXPECT_EQ(m.valor, QChar::fromLatin1(l.valor));
        // The free function must give the same letter as the record's own field.
        EXPECT_EQ(ValorFormaEntrada(l.item), QChar::fromLatin1(l.valor));
        EXPECT_EQ(m.pesoDaBalanca, l.balanca);
        EXPECT_EQ(m.leEtiquetas, l.leitura);
        EXPECT_EQ(m.seletorBalanca, l.seletor);
        EXPECT_EQ(m.painelTara, l.tara);
        EXPECT_EQ(m.enderecamento, l.enderecamento);
        EXPECT_EQ(m.painelPeso, l.peso);
        EXPECT_EQ(m.painelEtiqueta, l.etiqueta);
        EXPECT_EQ(m.abreFecha, l.f1);
    }
    // feNenhum, 4 and 99 have no letter. DadosModo still yields a record for them, with both its
    // scale and its label flags false.
    for (int fora : {int(feNenhum), 4, 99}) {
        EXPECT_TRUE(ValorFormaEntrada(fora).isNull()) << fora;
        EXPECT_FALSE(DadosModo(fora).pesoDaBalanca);
        EXPECT_FALSE(DadosModo(fora).leEtiquetas);
    }
}

// Checks which device setting is missing for each mode, the order of the checks, and the message
// that names the station.
TEST(RegrasModos, DeviceChecksInTheirOrderWithTheStationsName)
{
    // Builds a station's settings from the scale's communication type, scale port, scale IP,
    // reader port, reader type and the no-serial-port flag, which defaults to 0.
    const auto estacao = [](const char* comunicacao, const char* porta, const char* ip, const char* portaLeitor,
                            const char* tipoLeitor, int semPortaSerial = 0) {
        devices::TParametrizacaoPeriferico e;
        e.balancaComunicacao = QLatin1String(comunicacao);
        e.PortaComunicacao = QLatin1String(porta);
        e.balancaIP = QLatin1String(ip);
        e.PortaComunicacaoLeitor = QLatin1String(portaLeitor);
        e.TipoLeitor = QLatin1String(tipoLeitor);
        e.TerminalSemPortaSerial = semPortaSerial;
        return e;
    };
    using F = FalhaDispositivo;
    // One case: the mode, the station's settings and the first failure expected.
    struct Caso {
        int modo;
        devices::TParametrizacaoPeriferico e;
        F falha;
    };
    // From these rows: with "S" a blank or space-only scale port fails, and with "I" an empty IP
    // fails. Reader type "L" needs no reader port. The flag 1 drops the scale port check.
    const Caso casos[] = {
        {feBalanca, estacao("S", "COM1", "", "COM2", "S"), F::Nenhuma},
        {feBalanca, estacao("S", " ", "", "COM2", "S"), F::PortaBalanca},
        {feBalanca, estacao("S", "", "", "COM2", "S", 1), F::Nenhuma}, // no serial ports: no scale port wanted
        {feLeitorBalanca, estacao("S", "", "", "", "S"), F::PortaBalanca}, // the scale is checked first
        {feBalanca, estacao("I", "", "", "", "S"), F::IpBalanca},
        {feBalanca, estacao("I", "", "10.0.0.5", "", "S"), F::Nenhuma}, // mode 0 reads no label
        {feLeitorBalanca, estacao("I", "", "10.0.0.5", "", "S"), F::PortaLeitor},
        {feLeitorBalanca, estacao("I", "", "10.0.0.5", "", "L"), F::Nenhuma}, // a keyboard-wedge reader has no port
        {feLeitor, estacao("S", "", "", "", "S"), F::PortaLeitor},             // mode 2 wants no scale
        {feLeitor, estacao("I", "", "", "COM2", "S"), F::Nenhuma},
        {feManual, estacao("S", "", "", "", "S"), F::Nenhuma},                 // manual needs nothing
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        // VerificaDispositivos returns a single failure, so where both scale and reader are unset,
        // only the scale's is reported.
        EXPECT_EQ(VerificaDispositivos(c.modo, c.e), c.falha);
    }
    // Each failure's message embeds the station name given as the second argument.
    EXPECT_EQ(MensagemFalhaDispositivo(F::PortaBalanca, QStringLiteral("DESOSSA01")),
              "Terminal: DESOSSA01. É necessário configurar a porta da Balança em Parâmetros de Produção!!");
    EXPECT_EQ(MensagemFalhaDispositivo(F::IpBalanca, QStringLiteral("DESOSSA01")),
              "Terminal: DESOSSA01. É necessário configurar o IP da Balança em Parâmetros de Produção!!");
    EXPECT_EQ(MensagemFalhaDispositivo(F::PortaLeitor, QStringLiteral("DESOSSA01")),
              "Terminal: DESOSSA01. É necessário configurar a porta do Leitor em Parâmetros de Produção!!");
    // No failure gives an empty message, even with a station name.
    EXPECT_TRUE(MensagemFalhaDispositivo(F::Nenhuma, QStringLiteral("X")).isEmpty());
}

// Decides what happens to the manual weighing check box once the mode changes.
TEST(RegrasModos, ThePesagemManualBoxAfterAModeChange)
{
    using C = CaixaPesagemManual;
    // One case: the mode, whether the operator may weigh by hand, whether the station has a
    // reader, the stock control version, and the expected box state.
    struct Caso {
        int modo;
        bool permite, leitor;
        int versao;
        C caixa;
    };
    // The box is shown only for mode 'A' with permission, a reader and version 1. Version 2, the
    // manual mode or no permission leave it as it was. Every other case with permission hides and
    // clears it.
    const Caso casos[] = {
        {feLeitorBalanca, true, true, 1, C::Mostra},
        {feLeitorBalanca, true, true, 2, C::Inalterada},
        {feLeitorBalanca, true, false, 1, C::OcultaDesmarcada},
        {feBalanca, true, true, 1, C::OcultaDesmarcada},
        {feLeitor, true, true, 1, C::OcultaDesmarcada},
        {feManual, true, true, 1, C::Inalterada},
        {feLeitorBalanca, false, true, 1, C::Inalterada}, // only for operators who may weigh by hand
        {feBalanca, false, false, 1, C::Inalterada},
    };
    for (const Caso& c : casos) {
        // Puts all four inputs in the trace, because several rows share the same mode.
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(c.modo).arg(c.permite).arg(c.leitor).arg(c.versao).toStdString());
        EXPECT_EQ(RegraPesagemManual(c.modo, c.permite, c.leitor, c.versao), c.caixa);
    }
}

// Maps function keys and modifiers to the screen's commands, for open and closed orders and for
// every mode.
TEST(RegrasModos, TheKeyMapWithItsModifiers)
{
    using C = Comando;
    // The four single modifier sets that every function key is tried with.
    const Qt::KeyboardModifiers nada = Qt::NoModifier, ctrl = Qt::ControlModifier, alt = Qt::AltModifier,
                                shift = Qt::ShiftModifier;
    // each function key alone, with Ctrl, with Alt, with Shift
    struct Linha {
        int tecla;
        C sozinha, comCtrl, comAlt, comShift;
    };
    // Shift never changes a command. Ctrl changes only F2 and F3, to the lot and product focus.
    // Alt changes only F10 and F12.
    const Linha tabela[] = {
        {Qt::Key_F1, C::AbreFecha, C::AbreFecha, C::AbreFecha, C::AbreFecha},
        {Qt::Key_F2, C::Produto, C::FocaLote, C::Produto, C::Produto},
        {Qt::Key_F3, C::Especie, C::FocaProduto, C::Especie, C::Especie},
        {Qt::Key_F4, C::Tipificacao, C::Tipificacao, C::Tipificacao, C::Tipificacao},
        {Qt::Key_F5, C::Confirma, C::Confirma, C::Confirma, C::Confirma},
        {Qt::Key_F6, C::Qualidade, C::Qualidade, C::Qualidade, C::Qualidade},
        {Qt::Key_F7, C::Peso, C::Peso, C::Peso, C::Peso},
        {Qt::Key_F8, C::Gancheira, C::Gancheira, C::Gancheira, C::Gancheira},
        {Qt::Key_F9, C::Tara, C::Tara, C::Tara, C::Tara},
        {Qt::Key_F10, C::EstornaUltima, C::EstornaUltima, C::EstornaEtiquetas, C::EstornaUltima},
        {Qt::Key_F11, C::Lote, C::Lote, C::Lote, C::Lote},
        {Qt::Key_F12, C::AlternaManual, C::AlternaManual, C::Parar, C::AlternaManual},
    };
    for (const Linha& l : tabela) {
        // Qt's F1 to F12 key codes are consecutive, so the trace shows the key's number: Key_F12
        // gives 12.
        SCOPED_TRACE(l.tecla - Qt::Key_F1 + 1);
        // The fourth argument is the mode. feBalanca is used throughout this table.
        EXPECT_EQ(ComandoDaTecla(l.tecla, nada, false, feBalanca), l.sozinha);
        EXPECT_EQ(ComandoDaTecla(l.tecla, ctrl, false, feBalanca), l.comCtrl);
        EXPECT_EQ(ComandoDaTecla(l.tecla, alt, false, feBalanca), l.comAlt);
        EXPECT_EQ(ComandoDaTecla(l.tecla, shift, false, feBalanca), l.comShift);
        // a closed order ignores every key, whatever is held
        for (Qt::KeyboardModifiers m : {nada, ctrl, alt, shift})
            EXPECT_EQ(ComandoDaTecla(l.tecla, m, true, feBalanca), C::Nenhum);
    }
    // Alt+F10 and Alt+F12 need Alt alone; Ctrl+F2 and Ctrl+F3 win over anything else held
    EXPECT_EQ(ComandoDaTecla(Qt::Key_F10, alt | shift, false, feBalanca), C::EstornaUltima);
    // Alt with Ctrl on F10 is not Alt alone, so it falls back to the plain command.
    EXPECT_EQ(ComandoDaTecla(Qt::Key_F10, alt | ctrl, false, feBalanca), C::EstornaUltima);
    EXPECT_EQ(ComandoDaTecla(Qt::Key_F12, alt | ctrl, false, feBalanca), C::AlternaManual);
    // The keypad modifier does not count against "Alt alone": Alt+F10 still reverses the labels.
    EXPECT_EQ(ComandoDaTecla(Qt::Key_F10, alt | Qt::KeypadModifier, false, feBalanca), C::EstornaEtiquetas);
    EXPECT_EQ(ComandoDaTecla(Qt::Key_F2, ctrl | alt | shift, false, feBalanca), C::FocaLote);
    // The fifth argument is true here, as with focus in the product or lot field. Ctrl+F3 is still
    // the product focus and not the field's search.
    EXPECT_EQ(ComandoDaTecla(Qt::Key_F3, ctrl | shift, false, feBalanca, true), C::FocaProduto);
    // F3 in the product or lot field is that field's search, with any modifier but Ctrl
    EXPECT_EQ(ComandoDaTecla(Qt::Key_F3, nada, false, feBalanca, true), C::PesquisaDoCampo);
    EXPECT_EQ(ComandoDaTecla(Qt::Key_F3, alt, false, feBalanca, true), C::PesquisaDoCampo);
    // With the order closed, even the field's own search is ignored.
    EXPECT_EQ(ComandoDaTecla(Qt::Key_F3, nada, true, feBalanca, true), C::Nenhum);
    // Shift+Ctrl+E only in the reader modes, exactly those two modifiers
    for (int modo : {feBalanca, feManual, feLeitor, feLeitorBalanca}) {
        // Tags failures with the mode, since the expectation differs by mode.
        SCOPED_TRACE(modo);
        // Only 'L' and 'A' read labels, so only they accept the typed-code shortcut.
        const bool leitor = modo == feLeitor || modo == feLeitorBalanca;
        EXPECT_EQ(ComandoDaTecla(Qt::Key_E, shift | ctrl, false, modo), leitor ? C::CodigoDigitado : C::Nenhum);
        // A closed order refuses the shortcut in every mode.
        EXPECT_EQ(ComandoDaTecla(Qt::Key_E, shift | ctrl, true, modo), C::Nenhum);
        // Ctrl alone, an added Alt or no modifier each give no command.
        EXPECT_EQ(ComandoDaTecla(Qt::Key_E, ctrl, false, modo), C::Nenhum);
        EXPECT_EQ(ComandoDaTecla(Qt::Key_E, shift | ctrl | alt, false, modo), C::Nenhum);
        EXPECT_EQ(ComandoDaTecla(Qt::Key_E, nada, false, modo), C::Nenhum);
    }
    // other keys are the controls' own
    for (int tecla : {int(Qt::Key_A), int(Qt::Key_Return), int(Qt::Key_Escape), int(Qt::Key_Tab), int(Qt::Key_F13)})
        EXPECT_EQ(ComandoDaTecla(tecla, nada, false, feBalanca), C::Nenhum) << tecla;
}

// Turns database values into SQL number literals, and everything that is not a number into NULL.
TEST(RegrasModos, NumbersFromTheDatabaseAsLiterals)
{
    // A database value and the literal it must become.
    const struct {
        QVariant valor;
        const char* literal;
    } casos[] = {
        {QVariant(101.0), "101"},
        {QVariant(QStringLiteral("  2001 ")), "2001"},
        {QVariant(qlonglong(123456789012LL)), "123456789012"},
        {QVariant(1234567.5), "1234567.5"},
        {QVariant(0.125), "0.125"},
        {QVariant(-4.0), "-4"},
        {QVariant(), "NULL"},
        {QVariant(QMetaType(QMetaType::Double)), "NULL"},
        {QVariant(QStringLiteral("1,5")), "NULL"},
        {QVariant(QStringLiteral("1 OR 1=1")), "NULL"},
        {QVariant(QStringLiteral("")), "NULL"},
    };
    // Numeric text is trimmed, whole doubles lose their ".0", large integers keep every digit, and
    // the point is the decimal mark. Empty and typed-null values, a comma decimal or any other
    // text each give NULL.
    for (const auto& c : casos)
        EXPECT_EQ(LiteralNumero(c.valor), QLatin1String(c.literal)) << c.valor.toString().toStdString();
}

// Builds the product search statement and checks which clauses each version and rule adds.
TEST(RegrasModos, TheProductStatementByVersionAndRules)
{
    // Version 1 with the yield rule and the order's raw material rule, for table 201, product 10
    // and family 4.
    ParametrosBuscaProduto p;
    p.idTabelaPcp = 201.0;
    p.sequencialProduto = 10.0;
    p.idFamilia = 4.0;
    p.versaoControleEstoque = 1;
    p.utilizaRendimento = 1;
    p.exigeMateriaPrimaOP = 1;

    // Counts occurrences of a fragment, so the test can check that a clause appears exactly once
    // or not at all.
    const auto conta = [](const QString& sql, const QString& trecho) { return int(sql.count(trecho)); };
    // the family's raw materials of the order line
    QString sql = sqlBuscaProduto(p);
    // The default columns, with the whole query wrapped as FROM( ... ) TMP.
    EXPECT_TRUE(sql.startsWith("SELECT DISTINCT  forma_movimentacao, sequencial_produto, descricao, codigo_produto, "
                               "tara_carretilha, tara_gancheira, apuracao_quantidade_expedida, tara_balancim  FROM(\n"))
        << sql.toStdString();
    EXPECT_TRUE(sql.endsWith("\n) TMP"));
    EXPECT_EQ(conta(sql, "FMP.ID_FAMILIA = 4)"), 1);
    EXPECT_EQ(conta(sql, "OP.SEQUENCIAL_PRODUTO = 10 AND OP.ID_TABELA_PCP = 201)"), 1);
    EXPECT_EQ(conta(sql, "UNION ALL"), 0);
    // No ':' anywhere means no bound parameters. Every value is written in as a literal.
    EXPECT_FALSE(sql.contains(u':')) << "no parameter: every value is a literal from the database";
    // with substitutes and composites
    p.permiteSubstituto = 1;
    p.reclassificaProdutos = 1;
    sql = sqlBuscaProduto(p);
    EXPECT_EQ(conta(sql, "UNION ALL"), 2);
    EXPECT_EQ(conta(sql, "KORVA_VEN.COMPOSICAO CP"), 1);
    EXPECT_EQ(conta(sql, "KORVA_PCP.FICHA_TECNICA_ITEM_SUB FTIS"), 1);
    EXPECT_EQ(conta(sql, "FTIS.CODIGO_MATERIAL IN"), 0) << "the family rule already holds the substitutes' family";
    // the search dialog's columns
    p.filtroPesquisa = true;
    // The search dialog selects only code and description, under the captions the dialog shows.
    EXPECT_TRUE(sqlBuscaProduto(p).startsWith("SELECT DISTINCT  CODIGO_PRODUTO \"Código\", DESCRICAO \"Descrição\"   FROM(\n"));
    p.filtroPesquisa = false;

    // the order line's product without the family rule: substitutes of the family
    p.utilizaRendimento = 0;
    sql = sqlBuscaProduto(p);
    EXPECT_EQ(conta(sql, "P.CODIGO_MATERIAL IN"), 0);
    EXPECT_EQ(conta(sql, "FTIS.CODIGO_MATERIAL IN (SELECT FMP.CODIGO_MATERIAL FROM KORVA_PCP.FAMILIA_MATERIA_PRIMA FMP "
                         "WHERE FMP.ID_FAMILIA = 4)"),
              1);
    // no family on the order: its number is NULL and nothing is spliced from elsewhere
    p.idFamilia = QVariant();
    // A null family becomes the literal NULL in the comparison, which matches no row in SQL.
    EXPECT_EQ(conta(sqlBuscaProduto(p), "FMP.ID_FAMILIA = NULL)"), 1);

    // version 2: every product with an order line in the table
    p.versaoControleEstoque = 2;
    p.reclassificaProdutos = 0;
    sql = sqlBuscaProduto(p);
    EXPECT_EQ(conta(sql, "WHERE EXISTS (SELECT 1 FROM KORVA_PCP.ORDEM_PRODUCAO OP WHERE OP.SEQUENCIAL_PRODUTO = "
                         "P.SEQUENCIAL_PRODUTO AND OP.ID_TABELA_PCP = 201)"),
              1);
    EXPECT_EQ(conta(sql, "UNION ALL"), 0);
    EXPECT_FALSE(sql.contains(QStringLiteral("= 10 ")));

    // version 1 without any rule: every product
    p.versaoControleEstoque = 1;
    p.exigeMateriaPrimaOP = 0;
    sql = sqlBuscaProduto(p);
    EXPECT_FALSE(sql.contains(QStringLiteral("WHERE")));
    EXPECT_TRUE(sql.contains(QStringLiteral("FROM KORVA_VEN.PRODUTO P\n) TMP")));
}

// Builds the lot search for company 1, species 2 and family 4.
TEST(RegrasModos, TheLotSearchBindsTheUserAndWritesNumbers)
{
    QString sql = sqlBuscaLote(1.0, 2.0, 1, 4.0);
    EXPECT_TRUE(sql.startsWith(" SELECT /*PRG #5107*/ l.numero_lote \"Número Lote\", l.descricao \"Descrição\", "
                               "l.codigo_empresa \"Empresa\", l.origem \"Origem\", l.operacao \"Operação\""));
    EXPECT_TRUE(sql.contains("WHERE l.codigo_empresa = 1\n"));
    // The user is the only bound parameter. The other values are written as literals.
    EXPECT_TRUE(sql.contains("u.usuario LIKE :USUARIO)"));
    EXPECT_TRUE(sql.contains("e.id_especie_gado = 2)"));
    EXPECT_TRUE(sql.contains("id_familia = 4)"));
    // With 0 as the third argument, the family_lote filter disappears even though family 4 is
    // passed. A null species becomes "= NULL".
    sql = sqlBuscaLote(1.0, QVariant(), 0, 4.0);
    EXPECT_FALSE(sql.contains("familia_lote"));
    EXPECT_TRUE(sql.contains("e.id_especie_gado = NULL)"));
}
