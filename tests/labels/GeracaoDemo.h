/*
 * Fixture for the label generation thread. Once per suite it points TMPDIR at a private folder,
 * names the station, and adds two stations with other resolutions plus new-kind and old-kind
 * layouts built to succeed or fail in known ways. Before each test it resets the station, calls
 * DefineLimiteEnvioMs(0), silences sounds and deletes the print folder. After each test it waits
 * for every run to end, so no run spills into the next test. The helpers build a one-label
 * request, run it to the end, and collect what a loopback printer received.
 */
#pragma once

// The label generation thread on a copy of the demo plant: runs started as the screens start them,
// their messages answered through the dialog seam on this (the user-interface) thread while the
// worker waits, their print files in a private temporary folder.
#include "labels/U_GeraEtiquetaProducao.h"
#include "labels/SaidaPorta.h"

#include "support/BaseDemo.h"
#include "app/Sound.h"
#include "support/ImpressoraRede.h"
#include "ui/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

class GeracaoDemo : public BaseDemo {
protected:
    static void SetUpTestSuite()
    {
        BaseDemo::SetUpTestSuite();
        // print files go to <TMPDIR>/KORVA; the station is DESOSSA01 (203 dpi)
        temporaria = new QTemporaryDir;
        // the private scheduler's folder is made in it, and its backends must reach their files
        QFile::setPermissions(temporaria->path(), QFile::permissions(temporaria->path()) | QFile::ReadOther
                                                      | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        // Set for the whole suite before any run starts. pasta() builds its path from the same
        // folder.
        qputenv("TMPDIR", temporaria->path().toLocal8Bit());
        // Set again in SetUp, because some tests change the station between cases.
        qputenv("ClientName", "DESOSSA01");
        // DESOSSA04 gets resolution '4' and DESOSSA06 gets '3'. Layout 95 prints '<product
        // code>:<box>'. Layout 96 does the same with a 50 ms sleep per query, so overlapping runs
        // would show. Layouts 91, 93 and 94 fail on an empty SQL, an unknown parameter and a
        // division by zero. Among the old kind, 40 has a U field and a space-padded constant with
        // elimina_espaco_vazio 1. Layout 42's query never yields a row, 43 is inactive, and 44
        // names a column its SQL lacks.
        scratch->adminExec(QStringLiteral(R"(
            INSERT INTO korva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, resolucao_impressora_zebra)
              VALUES (4, 1, 'DESOSSA04', '4'), (6, 1, 'DESOSSA06', '3');
            -- new kind: a small label naming its run (the product code) and its box
            INSERT INTO korva_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql, layout_etiqueta) VALUES
              (95, 'Corrida e caixa', 1, 1, 'SELECT :CODIGO_PRODUTO::text AS corrida, :NUMERO_CAIXA::text AS caixa',
               '<<CORRIDA>>:<<CAIXA>>'),
              (96, 'Corrida e caixa, devagar', 1, 1,
               'SELECT :CODIGO_PRODUTO::text AS corrida, :NUMERO_CAIXA::text AS caixa FROM pg_sleep(0.05)',
               '<<CORRIDA>>:<<CAIXA>>'),
              (91, 'Sem SQL', 1, 1, '  ', '^XA^XZ'),
              (93, 'Parâmetro desconhecido', 1, 1, 'SELECT :LOTE::text AS lote', '^XA^FD<<LOTE>>^FS^XZ'),
              (94, 'SQL com erro', 1, 1, 'SELECT 1/0 AS x', '^XA^FD<<X>>^FS^XZ');
            -- old kind: sent directly (a field of type U), without a row, inactive, a column the SQL lacks
            INSERT INTO korva_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql) VALUES
              (40, 'Direta UTF-16', 1, 0, 'SELECT :NUMERO_CAIXA::text AS numero_caixa, ''41004300E700'' AS nome_hex'),
              (42, 'Sem linha', 1, 0, 'SELECT l.numero_caixa FROM korva_pcp.lote_entrada l WHERE l.id_lote_entrada = :ID_LOTE_ENTRADA AND false'),
              (43, 'Inativa', 0, 0, 'SELECT 1 AS x'),
              (44, 'Coluna errada', 1, 0, 'SELECT 1 AS x');
            INSERT INTO korva_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo) VALUES
              (401, 40, 1, 0), (402, 40, 2, 0), (421, 42, 1, 0), (431, 43, 1, 0), (441, 44, 1, 0);
            INSERT INTO korva_ven.layout_exp_campo
              (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, nome, elimina_espaco_vazio) VALUES
              (4011, 401, 1, 'C', NULL, NULL, '^XA^FO20,20^FD', 'Início', 0),
              (4012, 401, 2, 'V', NULL, 20, 'NUMERO_CAIXA', 'Caixa', 0),
              (4013, 401, 3, 'C', NULL, NULL, '^FS', 'Fim caixa', 0),
              (4021, 402, 1, 'C', NULL, NULL, '^FO20,60^FD', 'Nome', 0),
              (4022, 402, 2, 'U', NULL, NULL, 'NOME_HEX', 'Nome', 0),
              (4023, 402, 3, 'C', NULL, NULL, '  ^FS^XZ  ', 'Fim', 1),
              (4211, 421, 1, 'V', NULL, NULL, 'NUMERO_CAIXA', 'Caixa', 0),
              (4311, 431, 1, 'V', NULL, NULL, 'X', 'X', 0),
              (4411, 441, 1, 'V', NULL, NULL, 'NAO_EXISTE', 'Nada', 0);
        )"));
    }
    static void TearDownTestSuite()
    {
        BaseDemo::TearDownTestSuite();
        // Deleting the QTemporaryDir removes the folder and its files. The pointer is then cleared
        // so nothing can use the deleted object.
        delete temporaria;
        temporaria = nullptr;
    }

    void SetUp() override
    {
        BaseDemo::SetUp();
        qputenv("ClientName", "DESOSSA01");
        labels::DefineLimiteEnvioMs(0);
        // A sink that ignores sounds keeps runs silent. TearDown removes it only after every run
        // has ended.
        korva::app::Sound::SetSink([](const QString&) {});
        // Each test starts with no print folder, so arquivos() lists only files left by this
        // test's runs.
        QDir(pasta()).removeRecursively();
    }
    void TearDown() override
    {
        // Waits up to 60 s so no run outlives its test and sends to the next test's printers or
        // takes its dialog answers.
        ASSERT_TRUE(TGeraEtiquetaTesteira::EsperaTodas(60000)) << "a run did not end";
        korva::app::Sound::SetSink(nullptr);
        BaseDemo::TearDown();
    }

    static QString pasta() { return QDir(temporaria->path()).filePath(QStringLiteral("KORVA")); }
    // Returns file names only, sorted by name, so expected lists can be compared directly.
    static QStringList arquivos() { return QDir(pasta()).entryList(QDir::Files, QDir::Name); }

    // A box label as the return screen asks for it: one label to a port.
    static labels::TEtiqueta etiqueta(const QVariant& idLoteEntrada, const QString& caixa, const QString& porta, double layout)
    {
        // One label with fixed company, language and station. Every other field keeps its default
        // for tests to set.
        labels::TEtiqueta e;
        e.imprimeTesteira = true;
        e.qtdEtiquetas = 1;
        e.idLoteEntrada = idLoteEntrada;
        e.numeroCaixa = caixa;
        e.portaImpressora = porta;
        e.idLayoutImpressao = layout;
        e.idIdioma = 1;
        e.codigoEmpresa = 1;
        e.nomeTerminal = QStringLiteral("DESOSSA01");
        return e;
    }

    // Starts a run and lets this thread's events run until every run has ended.
    labels::ResultadoEtiquetas roda(const labels::TEtiqueta& e, bool* terminou = nullptr)
    {
        // The callback copies the result into r and sets fim. Both are read only after EsperaTodas
        // reports that every run ended.
        labels::ResultadoEtiquetas r;
        bool fim = false;
        TGeraEtiquetaTesteira::CriarEtq(e, false, [&](const labels::ResultadoEtiquetas& x) {
            r = x;
            fim = true;
        });
        EXPECT_TRUE(TGeraEtiquetaTesteira::EsperaTodas(60000));
        EXPECT_TRUE(fim);
        if (terminou)
            *terminou = fim;
        return r;
    }

    // The labels a loopback printer received, one per connection (waiting for n of them).
    static QStringList recebidas(testsupport::ImpressoraRede& impressora, int n)
    {
        // Waits up to 15 s but returns whatever arrived, so callers compare the count. trimmed
        // drops each label's line end.
        impressora.esperaConexoes(n, 15000);
        QStringList l;
        for (const QByteArray& c : impressora.conexoes())
            l << QString::fromUtf8(c).trimmed();
        return l;
    }

    // Shared by every test of the suite. The suite setup creates it and the suite teardown deletes
    // it.
    static inline QTemporaryDir* temporaria = nullptr;
};
