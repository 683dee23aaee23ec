-- The starter content of the orders database (customers.db): the one operator of a new
-- installation.
INSERT INTO Operators (OperatorID, Nmb, Operator) VALUES (1, 1, 'Администратор');
