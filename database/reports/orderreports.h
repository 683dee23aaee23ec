#pragma once

namespace brv {

// Registers the printed documents of an order (database/data/reportregistry.h): the order
// and invoice, the sheet pictures, the receipt, the contracts, the materials specification,
// the edge cards, the work orders and the acts.
void registerOrderReports();

} // namespace brv
