// The order a label belongs to, on the demo plant: line 1's orders of today (1001 "Traseiro" and
// 1002 "Dianteiro" started, 1003 scheduled, 1004 stopped, 1005 released to DESOSSA02 only), the
// slaughter lots 1520 (1) and 1521 (2), the Tendal table 301. Fixtures are rolled back per case.
#include "reading/LocalizaOrdem.h"

#include "BaseLeitura.h"

#include "db/Query.h"

using namespace reading;

class LocalizaOrdem : public BaseLeitura {
protected:
    ContextoLeitura ctx() const
    {
        ContextoLeitura c;
        c.modo = 3;
        c.versaoControleEstoque = 2;
        c.codigo_empresa = 1;
        c.id_linha_producao = 1;
        c.data_desossa = QDateTime(hoje, QTime(0, 0));
        c.nomeTerminal = QStringLiteral("DESOSSA01");
        c.controlaProducaoTerminal = 1;
        c.localizaMateriaPrimaDesossa = 1;
        c.id_tabela_pcp = 101;
        c.id_ordem_producao = 1001;
        c.id_tabela_pcp_ordem = 101;
        c.data_abate = QDateTime(hoje.addDays(-1), QTime(0, 0));
        c.exigeDataAbateDestino = [] { return true; };
        return c;
    }
    static QString texto(const std::optional<RecusaLeitura>& r) { return r ? r->mensagem : QString(); }

};

TEST_F(LocalizaOrdem, PorLoteDeAbate)
{
    ContextoLeitura c = ctx();
    // Carcass 1 of lot 1520, raw material "Traseiro": order 1001 (the Tendal order of the same lot is
    // not released to the station).
    OrdemLocalizada r = LocalizaOrdemPorAbate(*database, c, 1, 1000000000001);
    EXPECT_EQ(r.id_ordem_producao, 1001);
    EXPECT_FALSE(r.recusa);

    c.validandoPallet = true; // found, but no order is selected while a pallet is validated
    r = LocalizaOrdemPorAbate(*database, c, 1, 1000000000001);
    EXPECT_FALSE(r.id_ordem_producao);
    EXPECT_FALSE(r.recusa);

    // Another station with the station control on finds nothing: version 2 tells the lot.
    c = ctx();
    c.nomeTerminal = QStringLiteral("OUTRA");
    r = LocalizaOrdemPorAbate(*database, c, 1, 1000000000001);
    EXPECT_FALSE(r.id_ordem_producao);
    EXPECT_EQ(texto(r.recusa), QStringLiteral("O Lote (1520) Sequência ( 1 ) deste Produto não está cadastrado na "
                                              "Matéria-Prima da OP 101! Verifique!"));
    EXPECT_EQ(r.recusa->limpeza, LimpezaLeitura::Entrada);
    c.versaoControleEstoque = 1; // version 1 leaves the screen as it is
    EXPECT_FALSE(LocalizaOrdemPorAbate(*database, c, 1, 1000000000001).recusa);
    c.versaoControleEstoque = 2;
    c.erroUSB = true;           // nor after a wedge reader's error
    EXPECT_FALSE(LocalizaOrdemPorAbate(*database, c, 1, 1000000000001).recusa);

    // The slaughter date, when the order list reads its lot from labels.
    c = ctx();
    c.lote_abate_etiqueta = 1;
    EXPECT_FALSE(LocalizaOrdemPorAbate(*database, c, 1, 1000000000001).recusa);
    c.data_abate = QDateTime(hoje.addDays(-3), QTime(0, 0));
    r = LocalizaOrdemPorAbate(*database, c, 1, 1000000000001);
    EXPECT_EQ(texto(r.recusa), QStringLiteral("Data de Abate lido(") + hoje.addDays(-1).toString(QStringLiteral("dd/MM/yyyy"))
                                   + QStringLiteral(") diferente da Matéria-Prima Informada na OP!"));
    EXPECT_EQ(r.recusa->forma, FormaRecusa::Painel);
    EXPECT_EQ(r.recusa->tamanhoFonte, 15);
    // A record that does not exist has the date 0.
    EXPECT_EQ(texto(LocalizaOrdemPorAbate(*database, c, 1, 1999999999999).recusa),
              QStringLiteral("Data de Abate lido(30/12/1899) diferente da Matéria-Prima Informada na OP!"));
    c.exigeDataAbateDestino = [] { return false; };
    EXPECT_EQ(LocalizaOrdemPorAbate(*database, c, 1, 1000000000001).id_ordem_producao, 1001);
}

TEST_F(LocalizaOrdem, PorMateriaPrima)
{
    ContextoLeitura c = ctx();
    // One started order per raw material: "Traseiro" is 1001 (1004 is stopped), "Ponta de Agulha"
    // 1005 (1003 is only scheduled).
    EXPECT_EQ(LocalizaOrdemPorMateriaPrima(*database, c, 1).id_ordem_producao, 1001);
    EXPECT_EQ(LocalizaOrdemPorMateriaPrima(*database, c, 3).id_ordem_producao, 1005);
    // None: the screen stays, no message.
    const OrdemLocalizada nenhuma = LocalizaOrdemPorMateriaPrima(*database, c, 20);
    EXPECT_FALSE(nenhuma.id_ordem_producao);
    EXPECT_FALSE(nenhuma.recusa);
    // Switched off: nothing.
    c.localizaMateriaPrimaDesossa = 0;
    EXPECT_FALSE(LocalizaOrdemPorMateriaPrima(*database, c, 1).id_ordem_producao);

    // Two started orders for "Traseiro".
    comoDono("INSERT INTO korva_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, sequencial_produto, codigo_empresa,"
             " data, quantidade, codigo_unidade_medida) VALUES (1099, 102, 1, 1, date_trunc('day', sysdate()), 10, 'KG')");
    c = ctx();
    const OrdemLocalizada duas = LocalizaOrdemPorMateriaPrima(*database, c, 1);
    EXPECT_FALSE(duas.id_ordem_producao);
    EXPECT_EQ(texto(duas.recusa),
              QStringLiteral("Operação não Permitida! Existem mais de uma OP Ativa para a Matéria-Prima "
                             "O.P: 101 - Desossa Traseiro - Mercado Interno, Matéria-Prima: Traseiro Bovino Especial,\r\n"
                             "O.P: 102 - Desossa Dianteiro - Exportação China, Matéria-Prima: Traseiro Bovino Especial"));
}

TEST_F(LocalizaOrdem, Procedencia)
{
    comoDono("UPDATE korva_pcp.linha_producao SET ativar_validacao_procedencia = 1 WHERE id_linha_producao = 1;"
             "DELETE FROM korva_pcp.ordem_producao_procedencia WHERE id_ordem_producao = 1002 AND id_destino_abate = 10;"
             "UPDATE korva_pec.destino_abate SET sigla = 'N HB' WHERE id_destino_abate = 12;");
    EXPECT_EQ(ProcedenciasPermitidas(*database, 1001), QStringLiteral("HUE,HCN,\"N HB\""));
    EXPECT_EQ(SiglaDestinoAbate(*database, 10), QStringLiteral("HUE"));

    ContextoLeitura c = ctx();
    // Carcass 70001 comes from HUE (10), allowed for 1001, no longer for 1002.
    EXPECT_FALSE(ValidaProcedencia(*database, c, 70001, std::nullopt));
    c.id_ordem_producao = 1002;
    auto r = ValidaProcedencia(*database, c, 70001, std::nullopt);
    EXPECT_EQ(texto(r), QStringLiteral("Não é possível fazer a Entrada dessa MP, a procedência da mesma é \"HUE\" e não está "
                                       "permitida para esta Ordem de Produção! Procedências permitidas: (HCN)!"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->abortaLeitura); // the read ends after the dialog; the label field is cleared
    EXPECT_EQ(r->limpeza, LimpezaLeitura::Etiqueta);
    // An order without any allowed destination.
    c.id_ordem_producao = 1004;
    EXPECT_EQ(texto(ValidaProcedencia(*database, c, 70001, std::nullopt)),
              QStringLiteral("Não é possível fazer a Entrada dessa MP, a procedência da mesma é \"HUE\" e não está permitida "
                             "para esta Ordem de Produção! Procedências permitidas: (Nenhuma Procêdencia permitida para essa "
                             "Ordem de Produção! Por favor, verifique.)!"));
    // No slaughter record (a box of no carcass): nothing to hold against the order.
    EXPECT_FALSE(ValidaProcedencia(*database, c, 0, 500001));
    // The line does not validate.
    c.id_linha_producao = 2;
    EXPECT_FALSE(ValidaProcedencia(*database, c, 70001, std::nullopt));
}

TEST_F(LocalizaOrdem, TendalEGrupos)
{
    const OrdemTendal t = BuscaOrdemTendal(*database, 1);
    EXPECT_EQ(t.id_tabela_pcp_tendal, 301);
    EXPECT_FALSE(t.recusa);
    const OrdemTendal nenhuma = BuscaOrdemTendal(*database, 2);
    EXPECT_EQ(nenhuma.id_tabela_pcp_tendal, 0);
    EXPECT_EQ(texto(nenhuma.recusa), QStringLiteral("Não é possível iniciar/estornar a pesagem! \rNão existe Ordem de "
                                                    "Produção Tendal ativa  para a empresa 2 !"));
    EXPECT_EQ(nenhuma.recusa->tamanhoFonte, 27);

    // The group search: the planning-table group of "Gordura" and its reception group; texts that
    // try to widen the statement find nothing.
    auto etiquetas = [this](const QString& produto) {
        db::Query q(*database);
        q.setSQL(Q_BuscaGruposEtiqueta);
        BindBuscaGruposEtiqueta(q, produto);
        q.Open();
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.Fields(3).AsString();
        return r;
    };
    EXPECT_EQ(etiquetas(QStringLiteral("2003")),
              (QStringList{QStringLiteral("OP00000010400002003"), QStringLiteral("RP00000700100002003")}));
    for (const char* s : {"x' OR '1'='1", "2003' OR '1'='1", "2003) OR (1=1", ""})
        EXPECT_TRUE(etiquetas(QString::fromLatin1(s)).isEmpty()) << s;
}
