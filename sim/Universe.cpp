// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/Universe.h"

#include <algorithm>
#include <vector>

#include "market/Exchange.h"
#include "text/Gbk.h"

namespace zembrin::sim {

namespace {

// One sector of the board as written here; BuildSectors turns the UTF-8 name into GBK. stockCount
// is copied as it stands and is not counted from kStockRows: the bank sector gives 42 while only
// seven bank rows appear below.
struct SectorRow {
  const char8_t* name;
  int boardNumber;
  int stockCount;
};

// Industry sectors as the board lists them; the stocks below point into this table by index.
constexpr SectorRow kSectorRows[] = {
    {u8"银行", 475, 42},       {u8"证券", 473, 50},       {u8"保险", 474, 6},
    {u8"房地产开发", 451, 98}, {u8"酿酒行业", 477, 38},   {u8"食品饮料", 438, 96},
    {u8"化学制药", 465, 152},  {u8"医疗器械", 1041, 126}, {u8"汽车整车", 1029, 24},
    {u8"家电行业", 456, 82},   {u8"电子元件", 459, 158},  {u8"通信设备", 448, 120},
    {u8"计算机设备", 735, 64}, {u8"软件开发", 737, 196},  {u8"电力行业", 428, 94},
    {u8"光伏设备", 1031, 66},  {u8"电池", 1033, 92},      {u8"化学制品", 538, 210},
    {u8"有色金属", 478, 132},  {u8"钢铁行业", 479, 46},   {u8"煤炭行业", 437, 38},
    {u8"石油行业", 464, 48},   {u8"工程建设", 425, 112},  {u8"水泥建材", 424, 76},
    {u8"工程机械", 739, 40},   {u8"农牧饲渔", 433, 98},   {u8"物流行业", 422, 62},
    {u8"文化传媒", 486, 114},  {u8"商业百货", 482, 66},   {u8"旅游酒店", 485, 34},
    {u8"航天航空", 480, 58},   {u8"半导体", 1036, 156},   {u8"医疗服务", 727, 52},
    {u8"通用设备", 545, 170},
};

// Each enumerator is the position of the same sector in kSectorRows (kBank is 0, the first row;
// kEquipment is 33, the last of its 34 rows), and StockRow::sector stores these values as indexes
// into Sectors(). A new sector must be added at the same place in both lists, or every later index
// points at the wrong row.
enum SectorIndex {
  kBank,
  kBroker,
  kInsurance,
  kRealEstate,
  kLiquor,
  kFood,
  kPharma,
  kDevices,
  kCars,
  kAppliances,
  kElectronics,
  kTelecom,
  kComputers,
  kSoftware,
  kPower,
  kSolar,
  kBatteries,
  kChemicals,
  kMetals,
  kSteel,
  kCoal,
  kOil,
  kConstruction,
  kCement,
  kMachinery,
  kFarming,
  kLogistics,
  kMedia,
  kRetail,
  kTourism,
  kAerospace,
  kChips,
  kHealthcare,
  kEquipment,
};

// The same figures and units as Stock, with the name still in UTF-8; BuildStocks converts it and
// copies the rest field by field.
struct StockRow {
  const char* code;
  const char8_t* name;
  double basePrice;
  double floatShares;
  double baseTurnover;
  double volatility;
  int sector;
  double retailAccounts;
};

// The rows need not be in code order, since BuildStocks sorts them. Each code must appear once:
// FindStock's binary search stops at the first of two equal codes, so the second could never be
// found.
constexpr StockRow kStockRows[] = {
    {"600000", u8"浦发银行", 8.60, 293.5, 0.30, 0.014, kBank, 152000},
    {"600036", u8"招商银行", 35.20, 206.3, 0.35, 0.015, kBank, 318000},
    {"601398", u8"工商银行", 6.05, 2696.1, 0.08, 0.010, kBank, 402000},
    {"601288", u8"农业银行", 4.55, 3199.8, 0.09, 0.010, kBank, 436000},
    {"601988", u8"中国银行", 4.85, 2107.7, 0.10, 0.010, kBank, 498000},
    {"601166", u8"兴业银行", 18.40, 207.7, 0.40, 0.014, kBank, 287000},
    {"000001", u8"平安银行", 11.20, 194.1, 0.55, 0.016, kBank, 482000},
    {"600030", u8"中信证券", 22.80, 118.2, 1.10, 0.020, kBroker, 556000},
    {"000776", u8"广发证券", 15.30, 59.2, 1.20, 0.021, kBroker, 213000},
    {"300059", u8"东方财富", 14.60, 132.1, 2.60, 0.028, kBroker, 1180000},
    {"601318", u8"中国平安", 45.60, 108.3, 0.60, 0.016, kInsurance, 695000},
    {"000002", u8"万科A", 7.10, 97.2, 1.50, 0.024, kRealEstate, 587000},
    {"600048", u8"保利发展", 9.20, 119.7, 0.90, 0.021, kRealEstate, 243000},
    {"600519", u8"贵州茅台", 1620.00, 12.56, 0.25, 0.013, kLiquor, 168000},
    {"000858", u8"五粮液", 142.50, 38.8, 0.45, 0.017, kLiquor, 435000},
    {"000568", u8"泸州老窖", 158.00, 14.7, 0.60, 0.019, kLiquor, 162000},
    {"002304", u8"洋河股份", 88.00, 15.1, 0.50, 0.018, kLiquor, 118000},
    {"600887", u8"伊利股份", 28.30, 63.6, 0.55, 0.015, kFood, 361000},
    {"000895", u8"双汇发展", 26.40, 34.6, 0.35, 0.013, kFood, 86000},
    {"600276", u8"恒瑞医药", 45.10, 63.8, 0.70, 0.019, kPharma, 402000},
    {"000538", u8"云南白药", 55.30, 17.9, 0.40, 0.015, kPharma, 97000},
    {"300122", u8"智飞生物", 30.20, 15.4, 1.60, 0.027, kPharma, 176000},
    {"300760", u8"迈瑞医疗", 280.00, 12.1, 0.45, 0.018, kDevices, 134000},
    {"600104", u8"上汽集团", 15.40, 115.0, 0.35, 0.016, kCars, 186000},
    {"000625", u8"长安汽车", 13.20, 81.3, 1.30, 0.024, kCars, 398000},
    {"002594", u8"比亚迪", 262.00, 11.6, 0.90, 0.022, kCars, 274000},
    {"000333", u8"美的集团", 65.50, 68.2, 0.45, 0.016, kAppliances, 241000},
    {"000651", u8"格力电器", 40.30, 55.3, 0.60, 0.017, kAppliances, 486000},
    {"000725", u8"京东方A", 4.25, 375.0, 1.20, 0.020, kElectronics, 1025000},
    {"000100", u8"TCL科技", 4.55, 180.2, 1.50, 0.022, kElectronics, 689000},
    {"002475", u8"立讯精密", 38.20, 71.2, 1.10, 0.022, kElectronics, 297000},
    {"002415", u8"海康威视", 32.40, 91.4, 0.55, 0.018, kComputers, 262000},
    {"000063", u8"中兴通讯", 30.10, 40.1, 1.80, 0.025, kTelecom, 479000},
    {"002230", u8"科大讯飞", 45.20, 22.1, 2.30, 0.028, kSoftware, 589000},
    {"600900", u8"长江电力", 28.40, 244.7, 0.25, 0.011, kPower, 273000},
    {"601012", u8"隆基绿能", 19.80, 75.8, 1.70, 0.027, kSolar, 683000},
    {"300274", u8"阳光电源", 80.50, 14.8, 2.40, 0.031, kSolar, 214000},
    {"300750", u8"宁德时代", 205.00, 39.0, 0.70, 0.023, kBatteries, 236000},
    // Two Beijing stocks, an old code and one of the 92xxxx codes the exchange moved to, so that
    // the services' Beijing forms (secid 0., bj, .BJ, market 62) are seen for both.
    {"430047", u8"诺思兰德", 12.50, 1.9, 2.10, 0.030, kPharma, 21000},
    {"920001", u8"纬达光电", 14.80, 0.6, 3.20, 0.034, kElectronics, 16000},
    {"600309", u8"万华化学", 80.20, 31.4, 0.50, 0.019, kChemicals, 252000},
    {"601899", u8"紫金矿业", 16.30, 206.2, 1.00, 0.022, kMetals, 642000},
    {"600028", u8"中国石化", 6.25, 955.6, 0.15, 0.011, kOil, 481000},
    {"601857", u8"中国石油", 8.05, 1619.2, 0.12, 0.013, kOil, 512000},
    {"601668", u8"中国建筑", 5.55, 416.7, 0.45, 0.015, kConstruction, 557000},
    {"600585", u8"海螺水泥", 24.10, 40.0, 0.50, 0.017, kCement, 191000},
    {"000157", u8"中联重科", 7.05, 70.6, 0.80, 0.020, kMachinery, 304000},
    {"300124", u8"汇川技术", 55.40, 22.2, 0.90, 0.024, kEquipment, 109000},
    {"002714", u8"牧原股份", 40.20, 36.4, 0.70, 0.021, kFarming, 226000},
    {"300498", u8"温氏股份", 18.10, 66.3, 0.80, 0.020, kFarming, 312000},
    {"002352", u8"顺丰控股", 40.50, 48.1, 0.45, 0.018, kLogistics, 197000},
    {"002027", u8"分众传媒", 6.55, 144.4, 0.80, 0.019, kMedia, 283000},
    {"601888", u8"中国中免", 70.20, 19.5, 0.90, 0.024, kTourism, 336000},
    {"300015", u8"爱尔眼科", 14.20, 70.3, 1.20, 0.024, kHealthcare, 458000},
};

// Keeps the table's order, so that position i in the result is still the sector whose SectorIndex
// is i.
std::vector<Sector> BuildSectors() {
  std::vector<Sector> sectors;
  for (const SectorRow& row : kSectorRows) {
    sectors.push_back(
        {Utf8ToGbk(reinterpret_cast<const char*>(row.name)), row.boardNumber, row.stockCount});
  }
  return sectors;
}

// Builds the stock list from kStockRows, converting each name to GBK and copying the other fields
// unchanged.
std::vector<Stock> BuildStocks() {
  std::vector<Stock> stocks;
  for (const StockRow& row : kStockRows) {
    stocks.push_back({row.code, Utf8ToGbk(reinterpret_cast<const char*>(row.name)), row.basePrice,
                      row.floatShares, row.baseTurnover, row.volatility, row.sector,
                      row.retailAccounts});
  }
  // Sorting is what lets FindStock search by halves. Every code has six digits, so text order is
  // also numeric order ("000001" before "600000").
  std::sort(stocks.begin(), stocks.end(),
            [](const Stock& a, const Stock& b) { return a.code < b.code; });
  return stocks;
}

}  // namespace

// Built once, on the first call; the language makes that first initialisation happen only once
// even when threads race. The span views the static vector, which lives to the end of the program.
std::span<const Sector> Sectors() {
  static const std::vector<Sector> sectors = BuildSectors();
  return sectors;
}

std::span<const Stock> Stocks() {
  static const std::vector<Stock> stocks = BuildStocks();
  return stocks;
}

// lower_bound finds the first stock whose code is not below the one asked for. For "600519" that
// is the Moutai row itself; for "600520" it is the next code up, "600585". The equality test then
// turns the miss into nullptr, as it does when the search runs past the last code.
const Stock* FindStock(std::string_view code) {
  const auto stocks = Stocks();
  const auto it = std::lower_bound(stocks.begin(), stocks.end(), code,
                                   [](const Stock& s, std::string_view c) { return s.code < c; });
  return it != stocks.end() && it->code == code ? &*it : nullptr;
}

// The digits of the code read as a number, plus a fixed offset. Distinct codes give distinct seeds
// ("000001" gives 1 plus the offset), and leading zeros do not matter. Every code in the table is
// all digits, so the conversion does not throw.
unsigned long long StockSeed(const Stock& stock) {
  return std::stoull(stock.code) + 0x5A4D0000ULL;
}

// Decided by the code alone, through ExchangeOf.
bool IsShanghai(const Stock& stock) {
  return ExchangeOf(stock.code) == Exchange::kShanghai;
}

}  // namespace zembrin::sim
