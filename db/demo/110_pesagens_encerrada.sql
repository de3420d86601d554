-- Demo plant: the weighings of the first shift's order 1004 (table 104, closed by the supervisor),
-- the order the weighing report prints in the demonstration: hindquarters of two species and
-- two qualities, weighed on trolleys and on hook racks (different tares), tips without a tare,
-- and two pieces weighed with the species panel hidden (no species, no quality). Typed weights
-- ('M'), no box consumed; the trigger writes their stock entries.
INSERT INTO korva_pec.pesagem_desossa
  (id_pesagem_desossa, id_ordem_producao, numero, peso, sequencial_produto, data_movimento,
   forma_entrada, id_especie_gado, id_qualidade_carcaca, id_parametro_lote, id_endereco_almoxarifado,
   usuario, nome_terminal, tara_gancheira, tara_carretilha, tara_balancim)
SELECT v.id, 1004, v.numero, v.peso, v.produto,
       date_trunc('day', sysdate()) + make_interval(mins => v.minutos),
       'M', v.especie, v.qualidade, 1, 201, 'OPERADOR', 'DESOSSA01', v.gancheira, v.carretilha, NULL
  FROM (VALUES
  (800101, 1, 52.340, 1, 69, 1, 1, 1.200, 0),
  (800102, 2, 49.875, 1, 78, 1, 1, 1.200, 0),
  (800103, 3, 55.120, 1, 87, 1, 1, 1.200, 0),
  (800104, 4, 51.005, 1, 96, 1, 1, 1.200, 0),
  (800105, 5, 48.730, 1, 105, 1, 1, 1.200, 0),
  (800106, 6, 53.660, 1, 114, 1, 1, 1.200, 0),
  (800107, 7, 50.415, 1, 123, 1, 1, 0, 2.500),
  (800108, 8, 54.280, 1, 132, 1, 1, 0, 2.500),
  (800109, 9, 47.960, 1, 141, 1, 1, 0, 2.500),
  (800110, 10, 52.905, 1, 150, 1, 1, 0, 2.500),
  (800111, 11, 51.770, 1, 159, 1, 1, 0, 2.500),
  (800112, 12, 49.320, 1, 168, 1, 1, 0, 2.500),
  (800113, 13, 58.410, 1, 177, 1, 2, 1.200, 0),
  (800114, 14, 56.935, 1, 186, 1, 2, 1.200, 0),
  (800115, 15, 57.620, 1, 195, 1, 2, 1.200, 0),
  (800116, 16, 59.085, 1, 204, 1, 2, 1.200, 0),
  (800117, 17, 55.760, 1, 213, 1, 2, 1.200, 0),
  (800118, 18, 61.240, 1, 222, 2, 1, 1.200, 0),
  (800119, 19, 60.115, 1, 231, 2, 1, 1.200, 0),
  (800120, 20, 62.830, 1, 240, 2, 1, 1.200, 0),
  (800121, 21, 17.420, 3, 249, 1, 1, NULL, NULL),
  (800122, 22, 18.065, 3, 258, 1, 1, NULL, NULL),
  (800123, 23, 16.890, 3, 267, 1, 1, NULL, NULL),
  (800124, 24, 17.735, 3, 276, 1, 1, NULL, NULL),
  (800125, 25, 50.610, 1, 285, NULL, NULL, 1.200, 0),
  (800126, 26, 51.385, 1, 294, NULL, NULL, 1.200, 0)
       ) AS v(id, numero, peso, produto, minutos, especie, qualidade, carretilha, gancheira);
