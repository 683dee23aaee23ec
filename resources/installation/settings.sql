-- The starter content of the database program's settings database (База<year>.db), run on
-- the database that the program's own creator has made: the firm with one salon, and the
-- current status of a new installation (first operator, rate 1, that salon).
INSERT INTO CurrentFirm (FirmID, IndexF, FName, Director, AdressUr, AdressFis, Telephon) VALUES
 (1, 1, 'Мебельная мастерская', 'Иванов И. И.', 'г. Москва, ул. Садовая, д. 1', 'г. Москва, ул. Садовая, д. 1',
  '+7 (495) 000-00-00');
INSERT INTO CurrentSaloons (SaloonID, Name, Adress, Telephon) VALUES
 (1, 'Салон на Садовой', 'г. Москва, ул. Садовая, д. 1', '+7 (495) 000-00-00');
INSERT INTO CurrentStatus (Operator, Curs, SaloonID, Saloon) VALUES ('0', 1, 1, 'Салон на Садовой');
