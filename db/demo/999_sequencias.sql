-- The sequences continue after the numbers the demo plant used (box numbers after 00053102).
SELECT setval('korva_pcp.sq_lote_entrada',
              greatest(1, (SELECT max(id_lote_entrada) FROM korva_pcp.lote_entrada))::bigint);
SELECT setval('korva_pcp.sq_quarteio', greatest(1, (SELECT max(id_quarteio) FROM korva_pcp.quarteio))::bigint);
SELECT setval('korva_pcp.sq_numero_caixa', 60000);
SELECT setval('korva_pec.sq_pesagem_desossa',
              greatest(1, (SELECT max(id_pesagem_desossa) FROM korva_pec.pesagem_desossa))::bigint);
SELECT setval('korva_ven.sq_item_recepcao_produto',
              greatest(1, (SELECT max(id_item_recepcao_produto) FROM korva_ven.item_recepcao_produto))::bigint);
