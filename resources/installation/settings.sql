-- The starter content of the database program's settings database (База<year>.db), run on
-- the database that the program's own creator has made: the firm with one salon, and the
-- current status of a new installation (first operator, rate 1, that salon).
-- The contracts name the basis on which the director signs; the registration numbers and
-- the bank are the workshop's own, entered in the firm dialog.
INSERT INTO CurrentFirm (FirmID, IndexF, FName, Director, AdressUr, AdressFis, Osnovanie, Telephon) VALUES
 (1, 1, 'Мебельная мастерская', 'Иванов И. И.', 'г. Москва, ул. Садовая, д. 1', 'г. Москва, ул. Садовая, д. 1',
  'Устава', '+7 (495) 000-00-00');
INSERT INTO CurrentSaloons (SaloonID, Name, Adress, Telephon) VALUES
 (1, 'Салон на Садовой', 'г. Москва, ул. Садовая, д. 1', '+7 (495) 000-00-00');
INSERT INTO CurrentStatus (Operator, Curs, SaloonID, Saloon) VALUES ('0', 1, 1, 'Салон на Садовой');

-- The firm's services, so that what a new order presets (the first delivery, the fifth
-- floor, the first installation service; a regional delivery at 50 km) has a price, and the
-- work orders pay the workshop's shares. Delivery prices are in roubles; the regional one
-- per kilometre, there and back. Lifting: one floor, for the contract and for the work
-- order. Installation: the contract price (0: the items' own costing carries "Сборка"), and
-- the work orders' pay for manufacturing and installation as shares of the furniture's cost
-- A. A cabinet costs its materials times 1 + KWork + KMount = 1.45, so A*0.35/1.45 and
-- A*0.1/1.45 are the "Изготовление" (KWork) and "Сборка" (KMount) lines of its costing.
INSERT INTO CurrentFirmService (ServiceType, ServiceName, CalcCustom, CalcNM, CalcNI) VALUES
 (0, 'Доставка по городу', '1500', NULL, NULL),
 (1, NULL, '30', NULL, NULL),
 (2, NULL, '250', '150', NULL),
 (3, 'Сборка и установка', '0', 'A*0.35/1.45', 'A*0.1/1.45');
