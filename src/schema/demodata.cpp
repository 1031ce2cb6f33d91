/*
 * Generates a deterministic demo data set for a small maker of motors, pumps and fans and writes
 * it to the database. DemoBuilder first builds everything in memory from the catalogue tables:
 * materials from kFamilies, products with bills of materials, production orders, then issues,
 * finished-product receipts and material receipts. It then writes classes, materials, products,
 * orders and the three kinds of documents through bulk inserters, and finally derives stock and
 * completion. The build order matters: issues record demand_, which sizes the opening stock, and
 * every random draw shifts the ones after it.
 */
#include "schema/demodata.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "admin/passwordhash.h"
#include "data/sql/database.h"
#include "schema/bulkinserter.h"
#include "schema/docinserters.h"
#include "schema/datagen.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Catalogue

struct ClassRow {
  const char* code;
  const char* name;
};

// Class codes nest by two digits per level: "010101" lies under "0101", which lies under "01".
// Materials use the code given in their family.
const ClassRow kMaterialClasses[] = {
    {"01", "金属材料"},   {"0101", "钢材"},       {"010101", "冷轧钢板"}, {"010102", "圆钢"},
    {"010103", "钢管"},   {"010104", "硅钢片"},   {"0102", "有色金属"},   {"010201", "漆包线"},
    {"010202", "铝材"},   {"010203", "铜材"},     {"02", "标准件"},       {"0201", "螺栓"},
    {"0202", "螺母"},     {"0203", "垫圈"},       {"0204", "螺钉"},       {"0205", "销键挡圈"},
    {"03", "电气元件"},   {"0301", "电容器"},     {"0302", "开关"},       {"0303", "电线电缆"},
    {"0304", "接线端子"}, {"0305", "热保护器"},   {"04", "轴承密封件"},   {"0401", "轴承"},
    {"0402", "油封"},     {"0403", "O型圈"},      {"0404", "机械密封"},   {"05", "铸件及冲压件"},
    {"0501", "铸铁件"},   {"0502", "压铸件"},     {"0503", "冲压件"},     {"0504", "塑料件"},
    {"06", "包装材料"},   {"0601", "纸箱"},       {"0602", "泡沫"},       {"0603", "标签说明书"},
    {"07", "化工辅料"},   {"0701", "油漆"},       {"0702", "绝缘材料"},   {"0703", "润滑脂"},
};

// Product classes follow the same two-digit nesting.
const ClassRow kProductClasses[] = {
    {"01", "电动机"},   {"0101", "三相异步电动机"}, {"0102", "单相电动机"}, {"02", "水泵"},
    {"0201", "自吸泵"}, {"0202", "潜水泵"},         {"0203", "管道泵"},     {"03", "风机"},
    {"0301", "轴流风机"}, {"0302", "离心风机"},
};

// One family of materials: one material per item of `items` (separated by ';'). An item is a
// specification, or "name|specification|lookup code|unit" where the family's values stand for
// omitted parts. Prices rise by `step` from item to item.
struct Family {
  // The key under which family_ keeps the family's material ids; BOMs pick materials by this key
  // and the item's position.
  const char* key;
  const char* cls;
  const char* name;
  // Prefix of each material's lookup code, followed by specLook of the specification.
  const char* look;
  const char* items;
  const char* model;
  const char* brands;  // separated by '/', used in turn
  const char* packing;
  const char* unit;
  // Price of the first item; each following item adds step. Plate item 2 costs 95 + 55 × 2 = 205,
  // while wire's negative step lowers the prices.
  double price;
  double step;
};

// The order of items inside a family is part of the data: products take materials by position, so
// mat("bolt", 10) is the eleventh bolt, and material ids follow this table's order. For "铝板|1060
// 2.0mm|LB", the name, specification and lookup prefix are replaced, while the unit stays the
// family's.
const Family kFamilies[] = {
    {"plate", "010101", "冷轧钢板", "LZGB",
     "0.5×1250×2500;0.8×1250×2500;1.0×1250×2500;1.2×1250×2500;1.5×1250×2500;2.0×1250×2500;"
     "2.5×1250×2500;3.0×1250×2500",
     "SPCC", "宝钢/鞍钢", "捆装", "张", 95, 55},
    {"rod", "010102", "圆钢", "YG", "Φ12;Φ16;Φ20;Φ25;Φ30;Φ35;Φ40;Φ45;Φ50", "45#", "马钢/沙钢",
     "6米/支", "公斤", 4.9, 0.05},
    {"tube", "010103", "无缝钢管", "WFGG", "Φ20×3;Φ25×3;Φ32×3.5;Φ38×4;Φ45×4;Φ57×5", "20#",
     "天津钢管", "6米/支", "米", 18, 9},
    {"lam", "010104", "硅钢片", "GGP", "50W800 0.5×200;50W800 0.5×250;50W600 0.5×200;50W470 0.5×250",
     "冷轧无取向", "武钢", "卷", "公斤", 6.8, 0.4},
    {"wire", "010201", "漆包线", "QBX",
     "Φ0.25;Φ0.29;Φ0.31;Φ0.35;Φ0.38;Φ0.41;Φ0.45;Φ0.50;Φ0.56;Φ0.63;Φ0.71;Φ0.80;Φ0.90;Φ1.00;"
     "Φ1.12;Φ1.18",
     "QZ-2/155", "精达/长城", "约20公斤/盘", "公斤", 74, -0.3},
    {"al", "010202", "铝棒", "LB",
     "6061 Φ20;6061 Φ30;铝板|1060 2.0mm|LB;铝板|1060 3.0mm|LB;铝锭|A00|LD", "", "南山铝业",
     "", "公斤", 21, 0.5},
    {"cu", "010203", "紫铜排", "ZTP",
     "T2 3×15;T2 4×20;黄铜棒|H62 Φ12|HTB;黄铜棒|H62 Φ20|HTB;铜套|ZQSn6-6-3 Φ25×Φ20×30|TT|只", "",
     "金田铜业", "", "公斤", 68, 1.5},
    {"bolt", "0201", "外六角螺栓", "WLJLS",
     "M5×12;M5×16;M5×20;M6×12;M6×16;M6×20;M6×25;M6×30;M8×16;M8×20;M8×25;M8×30;M8×40;M10×20;"
     "M10×25;M10×30;M10×40;M10×50;M12×30;M12×40;M12×50;M12×60;M14×50;M16×50;M16×60",
     "GB/T5783 8.8级镀锌", "东港/海盐", "500只/盒", "只", 0.06, 0.04},
    {"sbolt", "0201", "内六角螺栓", "NLJLS",
     "M4×10;M5×12;M5×16;M6×16;M6×20;M6×25;M8×20;M8×25;M8×30;M10×30;M10×40;M12×40",
     "GB/T70.1 12.9级", "东港", "200只/盒", "只", 0.08, 0.05},
    {"nut", "0202", "六角螺母", "LJLM", "M4;M5;M6;M8;M10;M12;M14;M16;M20", "GB/T6170 8级镀锌",
     "东港/海盐", "1000只/盒", "只", 0.02, 0.03},
    {"lnut", "0202", "尼龙防松螺母", "NLFSLM", "M6;M8;M10;M12", "GB/T889", "海盐", "500只/盒", "只",
     0.08, 0.05},
    {"washer", "0203", "平垫圈", "PDQ", "M4;M5;M6;M8;M10;M12;M14;M16;M20", "GB/T97.1 镀锌", "海盐",
     "1000只/袋", "只", 0.01, 0.01},
    {"spring", "0203", "弹簧垫圈", "THDQ", "M4;M5;M6;M8;M10;M12;M14;M16", "GB/T93 65Mn", "海盐",
     "1000只/袋", "只", 0.01, 0.01},
    {"screw", "0204", "十字盘头螺钉", "SZPTLD",
     "M3×6;M3×8;M3×10;M4×8;M4×10;M4×12;M4×16;M5×10;M5×12;M5×20", "GB/T818 4.8级", "海盐",
     "1000只/盒", "只", 0.02, 0.01},
    {"tap", "0204", "十字自攻螺钉", "SZZGLD",
     "ST2.9×10;ST3.5×13;ST3.5×16;ST4.2×13;ST4.2×16;ST4.2×19;ST4.8×16;ST4.8×19", "GB/T845",
     "海盐", "1000只/盒", "只", 0.02, 0.01},
    {"key", "0205", "平键", "PJ", "4×4×20;5×5×25;6×6×32;8×7×40;8×7×50;10×8×56", "GB/T1096 45#",
     "东港", "100只/袋", "只", 0.3, 0.25},
    {"circlip", "0205", "轴用弹性挡圈", "ZYTXDQ", "Φ14;Φ17;Φ20;Φ25;Φ30;Φ35;Φ40;Φ45", "GB/T894.1",
     "东港", "500只/袋", "只", 0.05, 0.03},
    {"hcirclip", "0205", "孔用弹性挡圈", "KYTXDQ", "Φ35;Φ40;Φ47;Φ52;Φ62;Φ72", "GB/T893.1", "东港",
     "500只/袋", "只", 0.08, 0.04},
    {"runcap", "0301", "运转电容", "YZDR",
     "2μF 450V;3μF 450V;4μF 450V;5μF 450V;6μF 450V;8μF 450V;10μF 450V;12μF 450V;16μF 450V;"
     "20μF 450V;25μF 450V;30μF 450V;40μF 450V;50μF 450V",
     "CBB60", "法拉/佛山", "100只/箱", "只", 2.2, 0.9},
    {"startcap", "0301", "启动电容", "QDDR",
     "75μF 250V;100μF 250V;150μF 250V;200μF 250V;250μF 250V;300μF 250V", "CD60", "法拉",
     "100只/箱", "只", 2.8, 0.9},
    {"cswitch", "0302", "离心开关", "LXKG", "配YC90机座;配YC100机座;配YC112机座", "LK-2", "正泰",
     "50只/箱", "只", 3.5, 0.8},
    {"pswitch", "0302", "压力开关", "YLKG", "1.1-1.8bar;1.5-2.2bar;2.2-3.0bar", "PC-10", "正泰",
     "50只/箱", "只", 8.5, 1},
    {"fswitch", "0302", "浮球开关", "FQKG", "1米线;3米线", "M15-2", "德力西", "50只/箱", "只", 9, 4},
    {"rswitch", "0302", "船型开关", "CXKG", "KCD1 两脚 6A;KCD4 三脚 16A", "", "德力西",
     "100只/盒", "只", 0.6, 0.6},
    {"rvv", "0303", "护套线", "HTX", "RVV 3×0.75;RVV 3×1.0;RVV 3×1.5;RVV 4×1.0;RVV 4×1.5;RVV 4×2.5",
     "300/500V", "远东/正泰", "100米/卷", "米", 1.6, 0.9},
    {"yzw", "0303", "橡套电缆", "XTDL", "YZW 3×1.0;YZW 3×1.5;YZW 3×2.5;YZW 4×1.5;YZW 4×2.5",
     "450/750V", "远东", "100米/卷", "米", 3.2, 1.5},
    {"term", "0304", "接线板", "JXB",
     "6柱 JX2-1006;9柱 JX2-1009;冷压端子|OT 1.5-4|LYDZ;冷压端子|OT 2.5-5|LYDZ;"
     "冷压端子|UT 1.5-4|LYDZ;冷压端子|UT 2.5-5|LYDZ;接线盒|71-90机座|JXH;接线盒|100-132机座|JXH",
     "", "正泰", "", "只", 1.2, 0.5},
    {"tp", "0305", "热保护器", "RBHQ", "105℃;115℃;125℃;135℃;150℃", "17AM", "正泰", "200只/盒",
     "只", 1.2, 0.1},
    {"b60", "0401", "深沟球轴承", "SGQZC",
     "6000-2RZ;6001-2RZ;6002-2RZ;6003-2RZ;6004-2RZ;6005-2RZ;6006-2RZ;6007-2RZ;6008-2RZ;"
     "6009-2RZ;6010-2RZ",
     "P0级", "人本/哈轴/洛轴", "10套/盒", "套", 3.2, 0.9},
    {"b62", "0401", "深沟球轴承", "SGQZC",
     "6200-2RZ;6201-2RZ;6202-2RZ;6203-2RZ;6204-2RZ;6205-2RZ;6206-2RZ;6207-2RZ;6208-2RZ;"
     "6209-2RZ;6210-2RZ",
     "P0级", "人本/哈轴/洛轴", "10套/盒", "套", 3.8, 1.3},
    {"b63", "0401", "深沟球轴承", "SGQZC",
     "6300-2RZ;6301-2RZ;6302-2RZ;6303-2RZ;6304-2RZ;6305-2RZ;6306-2RZ;6307-2RZ;6308-2RZ;"
     "6309-2RZ;6310-2RZ",
     "P0级", "人本/哈轴/洛轴", "10套/盒", "套", 5.5, 2.2},
    {"seal", "0402", "骨架油封", "GJYF",
     "TC 12×22×7;TC 15×30×7;TC 17×35×7;TC 20×35×7;TC 25×40×7;TC 30×47×7;TC 35×52×7;TC 40×62×8",
     "丁腈橡胶", "鼎基", "100只/袋", "只", 0.8, 0.3},
    {"oring", "0403", "O型密封圈", "OXMFQ",
     "10×1.8;15×1.8;20×2.4;25×2.4;30×2.65;40×3.1;50×3.1;60×3.55;70×3.55;80×3.55", "NBR 70",
     "鼎基", "100只/袋", "只", 0.15, 0.1},
    {"mseal", "0404", "机械密封", "JXMF", "103-12;103-14;103-16;104-18;104-20;104-25;108-30",
     "石墨/陶瓷", "东川密封", "20套/盒", "套", 4.5, 2},
    {"frame", "0501", "机座", "JZ", "71;80;90S;90L;100L;112M;132S", "HT200", "温岭铸造厂", "散装",
     "只", 28, 14},
    {"fcover", "0501", "前端盖", "QDG", "71;80;90S;90L;100L;112M;132S", "HT200", "温岭铸造厂",
     "散装", "只", 9, 4},
    {"rcover", "0501", "后端盖", "HDG", "71;80;90S;90L;100L;112M;132S", "HT200", "温岭铸造厂",
     "散装", "只", 8.5, 4},
    {"pbody", "0501", "泵体", "BT",
     "1DWZB-370;JET-550;JET-750;1.5DWZB-1100;QDX;QX;GD50;GD65", "HT200", "温岭铸造厂", "散装",
     "只", 22, 9},
    {"alshell", "0502", "铝机壳", "LJK", "YY71;YY80;YC90;YC100;YL90", "ADC12", "大溪压铸厂", "散装",
     "只", 18, 6},
    {"impeller", "0502", "水泵叶轮", "SBYL",
     "1DWZB-370 铜;JET-550 铜;JET-750 铜;1.5DWZB-1100 铜;QDX 工程塑料;QX 铜;GD50 铸铁;GD65 铸铁",
     "", "大溪压铸厂", "散装", "只", 6, 4},
    {"wheel", "0502", "风机叶轮", "FJYL", "Φ300;Φ400;Φ500;Φ600;Φ700", "铝合金", "大溪压铸厂",
     "散装", "只", 25, 18},
    {"stator", "0503", "定子冲片", "DZCP", "71;80;90S;90L;100L;112M;132S", "50W800", "东川冲压",
     "散装", "套", 45, 22},
    {"rotor", "0503", "铸铝转子", "ZLZZ", "71;80;90S;90L;100L;112M;132S", "50W800 铸铝",
     "东川冲压", "散装", "只", 30, 15},
    {"guard", "0503", "风罩", "FZ", "71;80;90S;90L;100L;112M;132S", "Q235 喷塑", "东川冲压",
     "散装", "只", 3.5, 1.2},
    {"fan", "0504", "冷却风叶", "LQFY", "71;80;90S;90L;100L;112M;132S", "PP", "路桥塑料厂",
     "100只/袋", "只", 1.2, 0.5},
    {"boxlid", "0504", "接线盒盖", "JXHG", "71-90机座;100-132机座", "ABS", "路桥塑料厂",
     "100只/袋", "只", 1.5, 1},
    {"carton", "0601", "纸箱", "ZX",
     "电机71机座 五层;电机80机座 五层;电机90机座 五层;电机100机座 五层;电机112-132机座 七层;"
     "水泵 小号;水泵 大号;风机 300-500;风机 600-700",
     "瓦楞纸", "温岭包装厂", "50只/捆", "只", 3.5, 1.8},
    {"foam", "0602", "泡沫护角", "PMHJ", "小号;中号;大号", "EPS", "温岭包装厂", "200只/袋", "只",
     0.3, 0.2},
    {"label", "0603", "铭牌", "MP",
     "铝质腐蚀 70×45;合格证|铜版纸 60×90|HGZ|张;说明书|电机 A5 8页|SMS|本;说明书|水泵 A5 8页|SMS|本;"
     "说明书|风机 A5 4页|SMS|本",
     "", "温岭印刷厂", "", "只", 0.6, 0.1},
    {"paint", "0701", "醇酸磁漆", "CSCQ", "灰色 RAL7035;天蓝;墨绿;黑色;环氧底漆|铁红|HYDQ",
     "C04-2", "嘉宝莉", "15公斤/桶", "公斤", 15, 0.5},
    {"insul", "0702", "DMD绝缘纸", "DMD",
     "0.15mm F级;0.20mm F级;0.25mm F级;绝缘漆|1032 三聚氰胺|JYQ;槽楔|3240 环氧板|CX|米;"
     "黄蜡管|Φ2|HLG|米;黄蜡管|Φ3|HLG|米;黄蜡管|Φ4|HLG|米;黄蜡管|Φ6|HLG|米;绑扎带|聚酯 0.1×15|BZD|卷",
     "", "东材科技", "", "公斤", 28, 1.2},
    {"grease", "0703", "锂基润滑脂", "LJRHZ", "2#;3#;高温轴承润滑脂|SRL|GWZCRHZ", "", "长城润滑油",
     "15公斤/桶", "公斤", 16, 4},
};

// ---------------------------------------------------------------------------------------------
// Generated rows

struct Material {
  // 1-based position in materials_; material(id) reads materials_[id - 1].
  int id = 0;
  QString cls, look, code, name, spec, model, brand, packing, unit;
  double price = 0;
  double base = 0;  // stock kept on hand when no order needs the material
  // False for kilograms and metres, whose quantities are rounded to cents instead of up to whole
  // units.
  bool whole = true;
};

struct BomLine {
  int materialId;
  double qty;
};

struct Product {
  int id = 0;
  QString cls, look, code, name, spec, model;
  double cost = 0, price = 0;
  // low is 5, 10, 15 or 20, and high is 6 to 12 times low; they are written to F3 and F4.
  int low = 0, high = 0;
  QList<BomLine> bom;
};

struct Order {
  int id = 0;
  int productId = 0;
  double qty = 0;
  QDate date;
  // One of 完工 (completed), 执行, 暂停 or empty; orders with an empty status get no documents.
  QString status, notes;
};

struct DocLine {
  int item;  // material or order
  double qty;
  double price;
  QString note;
};

struct Doc {
  QDate date;
  int seq = 0;  // creation order among documents of one day
  // +1 for an ordinary document and -1 for a return. It goes into the header's direction column
  // and keeps product receipts and their returns in separate documents.
  int sign = 1;
  // Written only for raw-material receipts. The builders use 1 for purchases and returns to
  // suppliers, 3 for opening stock and 4 for the stock-taking surplus.
  int type = 1;
  // Production order id, written only for issues.
  int touchan = 0;
  QString billman, notes;
  // Approves the document regardless of its age and of being the newest.
  bool forceApproved = false;
  QList<DocLine> lines;
};

QString utf8(const char* text) { return QString::fromUtf8(text); }

// A lookup code from a specification: ASCII letters and digits only, × as X, μ as U.
QString specLook(const QString& spec) {
  QString out;
  for (const QChar c : spec) {
    if (c == QChar(0x00D7)) out += QLatin1Char('X');
    else if (c == QChar(0x03BC)) out += QLatin1Char('U');
    else if (c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('.'))) out += c.toUpper();
  }
  return out;
}

// Only kilograms and metres take fractional quantities.
bool isWholeUnit(const QString& unit) {
  static const QStringList decimals = {QStringLiteral("公斤"), QStringLiteral("米")};
  return !decimals.contains(unit);
}

class DemoBuilder {
public:
  // A fixed seed makes two runs with the same today produce identical data.
  DemoBuilder(TDatabase& db, const QDate& today) : db_(db), today_(today), rnd_(20071113) {}

  void Run() {
    buildMaterials();
    buildProducts();
    buildOrders();
    buildIssues();
    buildProductReceipts();
    buildMaterialReceipts();
    // Classes go in before the materials and products that name them, and documents after the
    // orders and materials they refer to.
    writeClasses();
    writeMaterials();
    writeProducts();
    writeOrders();
    // Each call numbers its documents with a fresh TDocNumbers, so raw-material and
    // finished-product receipts count from 0001 independently despite the shared prefix.
    writeDocuments(QStringLiteral("MI"), receipts_, TDocKind::Receipt);
    writeDocuments(QStringLiteral("MT"), issues_, TDocKind::Issue);
    writeDocuments(QStringLiteral("MI"), productReceipts_, TDocKind::ProductReceipt);
    writeOperatorsAndCompany();
    // Stock and completed quantities are derived last, from the documents just written.
    RecomputeStockAndCompletion(db_);
  }

private:
  // --- materials ----------------------------------------------------------------------------

  void buildMaterials() {
    // Codes count per class across families, so families sharing a class continue one series:
    // bolt's 25 items take 0201001 to 0201025, and sbolt starts at 0201026.
    QHash<QString, int> serialOfClass;
    for (const Family& f : kFamilies) {
      const QStringList items = utf8(f.items).split(QLatin1Char(';'));
      const QStringList brands = utf8(f.brands).split(QLatin1Char('/'));
      // Creates the family's entry on first use.
      QList<int>& ids = family_[QLatin1String(f.key)];
      for (int i = 0; i < items.size(); ++i) {
        const QStringList parts = items[i].split(QLatin1Char('|'));
        Material m;
        m.id = materials_.size() + 1;
        m.cls = QLatin1String(f.cls);
        m.name = parts.size() > 1 ? parts[0] : utf8(f.name);
        // A plain item without "|" is only a specification.
        m.spec = parts.size() > 1 ? parts[1] : parts[0];
        const QString look = parts.size() > 2 ? parts[2] : QLatin1String(f.look);
        // Lookup codes are cut to 50 characters.
        m.look = (look + specLook(m.spec)).left(50);
        m.unit = parts.size() > 3 ? parts[3] : utf8(f.unit);
        m.model = utf8(f.model);
        // Brands are used in turn, item i taking brand i modulo their count.
        m.brand = brands[i % brands.size()];
        m.packing = utf8(f.packing);
        m.code = m.cls + QStringLiteral("%1").arg(++serialOfClass[m.cls], 3, 10, QLatin1Char('0'));
        // The floor of 0.01 keeps descending families such as wire from reaching zero or negative
        // prices.
        m.price = std::max(0.01, RoundMoney(f.price + f.step * i));
        m.whole = isWholeUnit(m.unit);
        // baseStock draws random numbers, so materials must be built in this order for the data to
        // repeat.
        m.base = baseStock(m);
        ids << m.id;
        materials_ << m;
      }
    }
  }

  // Cheap parts are stocked in hundreds and dearer ones in tens or units: a part at 0.06 gets 500
  // to 3000, one at 28 gets 10 to 60.
  double baseStock(const Material& m) {
    if (!m.whole) return rnd_.Between(20, 200);
    if (m.price < 1) return rnd_.Between(5, 30) * 100;
    if (m.price < 10) return rnd_.Between(5, 30) * 10;
    if (m.price < 50) return rnd_.Between(10, 60);
    return rnd_.Between(5, 20);
  }

  // index must be a valid position in the family's item list.
  int mat(const char* key, int index) const { return family_.value(QLatin1String(key)).at(index); }
  const Material& material(int id) const { return materials_[id - 1]; }

  // --- products -----------------------------------------------------------------------------

  Product& addProduct(const char* cls, const char* name, const char* look, const QString& model,
                      const QString& spec) {
    Product p;
    p.id = products_.size() + 1;
    p.cls = QLatin1String(cls);
    p.name = utf8(name);
    p.look = QLatin1String(look);
    p.model = model;
    p.spec = spec;
    // Product codes count per class, like material codes.
    p.code = p.cls + QStringLiteral("%1").arg(++productSerial_[p.cls], 3, 10, QLatin1Char('0'));
    p.low = rnd_.Between(1, 4) * 5;
    p.high = p.low * rnd_.Between(6, 12);
    products_ << p;
    return products_.last();
  }

  // Picks the wire item by power: 0.25 kW takes item 3 and 1.5 kW takes item 8.
  static int wireFor(double kw) { return kw < 0.5 ? 3 : kw < 1 ? 6 : kw < 2 ? 8 : kw < 3.5 ? 10 : 12; }
  // frame is 0 to 6 and picks the b62 bearing item for that frame.
  static int bearingFor(int frame) { return QList<int>{2, 4, 5, 5, 6, 7, 8}[frame]; }

  // The parts every motor (and every motor inside a pump or fan) is built from.
  void motorCore(Product& p, int frame, double kw) {
    // The winding wire grows with power: a 1.5 kW motor takes 0.8 + 0.9 × 1.5 = 2.15.
    p.bom << BomLine{mat("stator", frame), 1} << BomLine{mat("rotor", frame), 1}
          << BomLine{mat("wire", wireFor(kw)), RoundMoney(0.8 + 0.9 * kw)}
          << BomLine{mat("b62", bearingFor(frame)), 2};
  }

  void buildProducts() {
    // frame is the position in the frame-size families (71, 80, 90S, 90L, 100L, 112M, 132S), so 0
    // means 71.
    struct ThreePhase { const char* model; double kw; int frame; int poles; };
    const ThreePhase threePhase[] = {
        {"Y2-71M1-4", 0.25, 0, 4}, {"Y2-71M2-4", 0.37, 0, 4}, {"Y2-80M1-4", 0.55, 1, 4},
        {"Y2-80M2-4", 0.75, 1, 4}, {"Y2-80M1-2", 0.75, 1, 2}, {"Y2-90S-4", 1.1, 2, 4},
        {"Y2-90S-2", 1.5, 2, 2},   {"Y2-90L-4", 1.5, 3, 4},   {"Y2-100L1-4", 2.2, 4, 4},
        {"Y2-100L2-4", 3.0, 4, 4}, {"Y2-112M-4", 4.0, 5, 4}, {"Y2-132S-4", 5.5, 6, 4}};
    for (const auto& m : threePhase) {
      Product& p = addProduct("0101", "三相异步电动机", "SXYBDDJ", QLatin1String(m.model),
                              QStringLiteral("%1kW 380V 50Hz %2极 IP54 B3").arg(m.kw).arg(m.poles));
      const int f = m.frame;
      p.bom << BomLine{mat("frame", f), 1} << BomLine{mat("fcover", f), 1} << BomLine{mat("rcover", f), 1};
      motorCore(p, f, m.kw);
      // Rod size and length grow with the frame: frame 3 takes rod item 4 and a quantity of 1.0 +
      // 0.7 × 3 = 3.1.
      p.bom << BomLine{mat("fan", f), 1} << BomLine{mat("guard", f), 1}
            << BomLine{mat("rod", QList<int>{2, 3, 3, 4, 4, 5, 6}[f]), RoundMoney(1.0 + 0.7 * f)}
            << BomLine{mat("bolt", f <= 2 ? 5 : 10), 8}
            << BomLine{mat("carton", QList<int>{0, 1, 2, 2, 3, 4, 4}[f]), 1};
    }

    // shell picks the alshell item. A runCap of -1 means no run capacitor, and start adds a start
    // capacitor and a centrifugal switch.
    struct SinglePhase { const char* model; const char* name; const char* look; double kw; int frame; int shell; int runCap; bool start; };
    const SinglePhase singlePhase[] = {
        {"YY7112", "单相电容运转电动机", "DXDRYZDDJ", 0.25, 0, 0, 5, false},
        {"YY7122", "单相电容运转电动机", "DXDRYZDDJ", 0.37, 0, 0, 7, false},
        {"YY8012", "单相电容运转电动机", "DXDRYZDDJ", 0.55, 1, 1, 8, false},
        {"YC90S-4", "单相电容起动电动机", "DXDRQDDDJ", 0.75, 2, 2, -1, true},
        {"YC90L-4", "单相电容起动电动机", "DXDRQDDDJ", 1.1, 3, 2, -1, true},
        {"YC100L1-4", "单相电容起动电动机", "DXDRQDDDJ", 1.5, 4, 3, -1, true},
        {"YL90S-2", "单相双值电容电动机", "DXSZDRDDJ", 1.5, 2, 4, 9, true}};
    for (const auto& m : singlePhase) {
      Product& p = addProduct("0102", m.name, m.look, QLatin1String(m.model),
                              QStringLiteral("%1kW 220V 50Hz").arg(m.kw));
      const int f = m.frame;
      p.bom << BomLine{mat("alshell", m.shell), 1} << BomLine{mat("fcover", f), 1}
            << BomLine{mat("rcover", f), 1};
      motorCore(p, f, m.kw);
      if (m.runCap >= 0) p.bom << BomLine{mat("runcap", m.runCap), 1};
      if (m.start) p.bom << BomLine{mat("startcap", f >= 4 ? 3 : 2), 1} << BomLine{mat("cswitch", f >= 4 ? 1 : 0), 1};
      p.bom << BomLine{mat("fan", f), 1};
      // Caps the BOM at twelve lines. The double-capacitor model already has 3 + 4 + 1 + 2 + 1 =
      // 11 lines here, so it goes without a guard, and the carton makes twelve.
      if (p.bom.size() < 11) p.bom << BomLine{mat("guard", f), 1};
      p.bom << BomLine{mat("carton", QList<int>{0, 1, 2, 2, 3, 4, 4}[f]), 1};
    }

    // body indexes both pbody and impeller, whose item lists run in parallel. sw names a switch
    // family or is null, and a cable of -1 means no cable.
    struct Pump { const char* cls; const char* name; const char* look; const char* model; double kw; int body; int seal; int oring; const char* sw; int swIndex; int cable; double cableLength; bool single; };
    const Pump pumps[] = {
        {"0201", "自吸式清水泵", "ZXSQSB", "1DWZB-370", 0.37, 0, 0, 2, "pswitch", 0, -1, 0, true},
        {"0201", "自吸式喷射泵", "ZXSPSB", "JET-550", 0.55, 1, 1, 3, "pswitch", 1, -1, 0, true},
        {"0201", "自吸式喷射泵", "ZXSPSB", "JET-750", 0.75, 2, 1, 3, "pswitch", 1, -1, 0, true},
        {"0201", "自吸式清水泵", "ZXSQSB", "1.5DWZB-1100", 1.1, 3, 3, 4, "pswitch", 2, -1, 0, true},
        {"0202", "潜水电泵", "QSDB", "QDX1.5-16-0.37", 0.37, 4, 0, 2, "fswitch", 0, 0, 10, true},
        {"0202", "潜水电泵", "QSDB", "QDX3-20-0.75", 0.75, 4, 2, 3, "fswitch", 1, 1, 10, true},
        {"0202", "潜水电泵", "QSDB", "QDX10-10-0.55", 0.55, 4, 1, 3, "fswitch", 0, 0, 10, true},
        {"0202", "潜水电泵", "QSDB", "QX15-26-2.2", 2.2, 5, 4, 5, nullptr, 0, 3, 15, false},
        {"0203", "管道离心泵", "GDLXB", "GD50-13-1.1", 1.1, 6, 3, 6, nullptr, 0, -1, 0, false},
        {"0203", "管道离心泵", "GDLXB", "GD65-15-1.5", 1.5, 7, 5, 7, nullptr, 0, -1, 0, false}};
    for (const auto& m : pumps) {
      Product& p = addProduct(m.cls, m.name, m.look, QLatin1String(m.model),
                              QStringLiteral("%1kW %2V 50Hz").arg(m.kw).arg(m.single ? 220 : 380));
      p.bom << BomLine{mat("pbody", m.body), 1} << BomLine{mat("impeller", m.body), 1}
            << BomLine{mat("mseal", m.seal), 1} << BomLine{mat("oring", m.oring), 1};
      // Pump motors use frame 0, 1 or 2, chosen by power.
      motorCore(p, m.kw < 0.6 ? 0 : m.kw < 1.2 ? 1 : 2, m.kw);
      if (m.single) p.bom << BomLine{mat("runcap", m.kw < 0.6 ? 6 : 8), 1};
      if (m.sw) p.bom << BomLine{mat(m.sw, m.swIndex), 1};
      if (m.cable >= 0) p.bom << BomLine{mat("yzw", m.cable), m.cableLength};
      if (m.cable < 0) p.bom << BomLine{mat("bolt", 10), 6};  // keeps every BOM within twelve lines
      p.bom << BomLine{mat("carton", m.kw < 1 ? 5 : 6), 1};
    }

    struct Fan { const char* cls; const char* name; const char* look; const char* model; int wheel; double kw; int frame; bool single; };
    const Fan fans[] = {
        {"0301", "轴流通风机", "ZLTFJ", "SF2-2", 0, 0.18, 0, true},
        {"0301", "轴流通风机", "ZLTFJ", "SF3-4", 1, 0.25, 0, true},
        {"0301", "轴流通风机", "ZLTFJ", "SF4-4", 2, 0.37, 0, false},
        {"0301", "轴流通风机", "ZLTFJ", "SF5-4", 3, 0.55, 1, false},
        {"0301", "轴流通风机", "ZLTFJ", "SF6-4", 4, 0.75, 1, false},
        {"0302", "离心通风机", "LXTFJ", "4-72-2.8A", 2, 1.1, 2, false},
        {"0302", "离心通风机", "LXTFJ", "4-72-3.2A", 3, 1.5, 3, false}};
    for (const auto& m : fans) {
      Product& p = addProduct(m.cls, m.name, m.look, QLatin1String(m.model),
                              QStringLiteral("%1kW %2V 50Hz 叶轮Φ%3")
                                  .arg(m.kw)
                                  .arg(m.single ? 220 : 380)
                                  .arg(300 + 100 * m.wheel));
      // wheel indexes the wheel items from Φ300 upward, matching 300 + 100 × wheel in the
      // specification. Smaller wheels take one steel plate and larger ones two.
      p.bom << BomLine{mat("wheel", m.wheel), 1} << BomLine{mat("plate", 2), m.wheel < 3 ? 1.0 : 2.0};
      motorCore(p, m.frame, m.kw);
      if (m.single) p.bom << BomLine{mat("runcap", 4), 1};
      p.bom << BomLine{mat("bolt", 9), 8} << BomLine{mat("nut", 3), 8}
            << BomLine{mat("paint", 0), RoundMoney(0.5 + 0.2 * m.wheel)}
            << BomLine{mat("carton", m.wheel < 3 ? 7 : 8), 1};
    }

    // Cost marks up the material cost: 100 of materials gives round(100 × 1.35 + 20) = 155, and
    // the price is round(155 × 1.3) = round(201.5) = 202.
    for (Product& p : products_) {
      double cost = 0;
      for (const BomLine& l : p.bom) cost += l.qty * material(l.materialId).price;
      p.cost = std::round(cost * 1.35 + 20);  // materials plus labour and overheads
      p.price = std::round(p.cost * 1.3);
    }
  }

  // --- production orders ----------------------------------------------------------------------

  QString orderNote(int n) {
    // Draws 0 to 7, so half of the orders get no note.
    switch (rnd_.Between(0, 7)) {
      // n is the order's age, so the customer order number carries the order's own date.
      case 0: return QStringLiteral("客户订单 XS%1").arg(today_.addDays(-n).toString(QStringLiteral("yyMMdd")));
      case 1: return QStringLiteral("备货生产");
      case 2: return QStringLiteral("外贸订单, 注意包装");
      case 3: return QStringLiteral("加急");
      default: return QString();
    }
  }

  static double orderQty(TDataRandom& rnd, const Product& p) {
    // Motors, pumps and the rest draw from different quantity lists, chosen by class prefix.
    if (p.cls.startsWith(QLatin1String("01"))) return QList<int>{20, 30, 50, 80, 100, 150, 200}[rnd.Between(0, 6)];
    if (p.cls.startsWith(QLatin1String("02"))) return QList<int>{10, 20, 30, 50, 60}[rnd.Between(0, 4)];
    return QList<int>{10, 15, 20, 30}[rnd.Between(0, 3)];
  }

  void buildOrders() {
    const int count = 60;
    for (int i = 0; i < count; ++i) {
      // Spreads the 60 orders from about 150 days old down to about 2, with one day of jitter and
      // a minimum of 1. Order 0 is 149 to 151 days old, order 30 is 74 to 76, and order 59 is 1 to
      // 3.
      const int age = std::max(1, 150 - (i * 148) / (count - 1) + rnd_.Between(-1, 1));
      Order o;
      o.id = i + 1;
      o.productId = rnd_.Between(1, products_.size());
      o.qty = orderQty(rnd_, products_[o.productId - 1]);
      o.date = today_.addDays(-age);
      // Older orders are mostly completed, middle-aged ones mostly running, and recent ones
      // running or not yet started.
      if (age > 60) o.status = rnd_.Chance(0.9) ? QStringLiteral("完工") : QStringLiteral("执行");
      else if (age > 20) o.status = rnd_.Pick(QStringList{QStringLiteral("执行"), QStringLiteral("执行"),
                                                          QStringLiteral("执行"), QStringLiteral("完工"),
                                                          QStringLiteral("暂停")});
      else o.status = rnd_.Chance(age <= 5 ? 0.3 : 0.5) ? QStringLiteral("执行") : QString();
      o.notes = orderNote(age);
      orders_ << o;
    }
    // Every status is represented, whatever the random draw gave.
    const auto ensure = [this](const QString& status, int index) {
      const bool present = std::any_of(orders_.begin(), orders_.end(),
                                       [&](const Order& o) { return o.status == status; });
      if (!present) orders_[index].status = status;
    };
    // The indexes used are 2, 30, 52 and 59.
    ensure(QStringLiteral("完工"), 2);
    ensure(QStringLiteral("暂停"), count / 2);
    ensure(QStringLiteral("执行"), count - 8);
    ensure(QString(), count - 1);
  }

  int ageOf(const QDate& date) const { return int(date.daysTo(today_)); }
  // Documents end yesterday, so no time of day in the demo lies in the future.
  QDate capped(const QDate& date) const { return std::min(date, today_.addDays(-1)); }

  // --- documents --------------------------------------------------------------------------------

  double roundQty(double qty, bool whole) const { return whole ? std::ceil(qty - 1e-9) : RoundMoney(qty); }

  // A line's quantity is the BOM quantity × order quantity × fraction. Zero lines are left out,
  // and each issued quantity adds to demand_ for the opening stock.
  void addIssue(const Order& o, const QDate& date, double fraction, const QString& notes) {
    Doc d;
    d.date = capped(date);
    // seq records the creation order, so documents of one day keep it after writeDocuments sorts
    // by date.
    d.seq = issues_.size();
    d.touchan = o.id;
    d.billman = QStringLiteral("仓管员");
    d.notes = notes;
    for (const BomLine& l : products_[o.productId - 1].bom) {
      const Material& m = material(l.materialId);
      const double qty = roundQty(l.qty * o.qty * fraction, m.whole);
      if (qty <= 0) continue;
      d.lines << DocLine{m.id, qty, m.price, QString()};
      demand_[m.id] += qty;
    }
    issues_ << d;
  }

  // Completed orders are issued in full on the day after the order, or 60% then and 40% four days
  // later, and may return leftovers a week on. Running orders take 60%, or sometimes 100% once
  // older than ten days. Paused orders took half.
  void buildIssues() {
    for (const Order& o : orders_) {
      if (o.status.isEmpty()) continue;
      const QDate first = o.date.addDays(1);
      if (o.status == QStringLiteral("完工")) {
        if (rnd_.Chance(0.5)) {
          addIssue(o, first, 1.0, QStringLiteral("按BOM领料"));
        } else {
          addIssue(o, first, 0.6, QStringLiteral("按BOM领料"));
          addIssue(o, first.addDays(4), 0.4, QStringLiteral("补领"));
        }
        // The return is only made when its day lies at least one day in the past.
        if (rnd_.Chance(0.15) && ageOf(first.addDays(7)) >= 1) addReturnOfIssue(o, first.addDays(7));
      } else if (o.status == QStringLiteral("执行")) {
        addIssue(o, first, ageOf(o.date) > 10 && rnd_.Chance(0.5) ? 1.0 : 0.6, QStringLiteral("按BOM领料"));
      } else {
        addIssue(o, first, 0.5, QStringLiteral("按BOM领料"));
      }
    }
  }

  void addReturnOfIssue(const Order& o, const QDate& date) {
    Doc d;
    d.date = capped(date);
    d.seq = issues_.size();
    d.sign = -1;
    d.touchan = o.id;
    d.billman = QStringLiteral("仓管员");
    d.notes = QStringLiteral("余料退回");
    const auto& bom = products_[o.productId - 1].bom;
    for (int i = 0; i < bom.size() && d.lines.size() < 2; i += 3) {
      const Material& m = material(bom[i].materialId);
      const double issued = bom[i].qty * o.qty;
      // Whole units return 1 to 3 pieces but never more than were issued; other units return 5% of
      // the issued amount. The random draw happens only for whole units.
      const double qty = m.whole ? std::min(issued, double(rnd_.Between(1, 3))) : RoundMoney(issued * 0.05);
      if (qty > 0) d.lines << DocLine{m.id, qty, m.price, QStringLiteral("生产余料")};
    }
    if (!d.lines.isEmpty()) issues_ << d;
  }

  struct ReceiptEvent {
    QDate date;
    int sign;
    int order;
    double qty;
    QString note;
  };

  void buildProductReceipts() {
    QList<ReceiptEvent> events;
    QList<int> completed;
    for (const Order& o : orders_) {
      const int age = ageOf(o.date);
      if (o.status == QStringLiteral("完工")) {
        completed << o.id;
        if (rnd_.Chance(0.5)) {
          // A full receipt lands 8 to 15 days after the order.
          events << ReceiptEvent{capped(o.date.addDays(rnd_.Between(8, 15))), 1, o.id, o.qty, QString()};
        } else {
          // The second part is the remainder, so the parts add up to the order: 50 gives 30 and
          // 20.
          const double part = std::round(o.qty * 0.6);
          events << ReceiptEvent{capped(o.date.addDays(8)), 1, o.id, part, QString()}
                 << ReceiptEvent{capped(o.date.addDays(15)), 1, o.id, o.qty - part, QString()};
        }
      } else if (o.status == QStringLiteral("执行") && age > 10) {
        // For orders older than ten days, day 8 lies at least three days back, so this date needs
        // no cap; the paused orders below are older still.
        events << ReceiptEvent{o.date.addDays(8), 1, o.id, std::round(o.qty * rnd_.Real(0.3, 0.7)), QString()};
      } else if (o.status == QStringLiteral("暂停") && age > 12 && rnd_.Chance(0.5)) {
        events << ReceiptEvent{o.date.addDays(8), 1, o.id, std::round(o.qty * 0.3), QString()};
      }
    }
    // Up to three quality returns against completed orders, chosen at positions (i × 7 + 3) modulo
    // their count. With 20 completed orders these are positions 3, 10 and 17; with fewer, picks
    // may repeat.
    for (int i = 0; i < 3 && !completed.isEmpty(); ++i) {
      const Order& o = orders_[completed[(i * 7 + 3) % completed.size()] - 1];
      events << ReceiptEvent{capped(o.date.addDays(18)), -1, o.id, double(rnd_.Between(1, 3)),
                             QStringLiteral("质量问题退库")};
    }
    std::stable_sort(events.begin(), events.end(), [](const ReceiptEvent& a, const ReceiptEvent& b) {
      // On the same day, receipts come before returns.
      return a.date < b.date || (a.date == b.date && a.sign > b.sign);
    });
    // Receipts of one day and direction share a document, up to four lines each.
    for (const ReceiptEvent& e : events) {
      // A new document starts when the date or direction changes, or when the current one already
      // has four lines.
      if (productReceipts_.isEmpty() || productReceipts_.last().date != e.date ||
          productReceipts_.last().sign != e.sign || productReceipts_.last().lines.size() >= 4) {
        Doc d;
        d.date = e.date;
        d.seq = productReceipts_.size();
        d.sign = e.sign;
        d.billman = QStringLiteral("仓管员");
        d.notes = e.sign > 0 ? QStringLiteral("成品入库") : e.note;
        productReceipts_ << d;
      }
      const Product& p = products_[orders_[e.order - 1].productId - 1];
      // The item is the order id, and the price is the product's cost.
      productReceipts_.last().lines << DocLine{e.order, e.qty, p.cost, e.sign > 0 ? QString() : e.note};
    }
  }

  QString supplierOf(const QString& cls) const {
    static const QHash<QString, QString> suppliers = {
        {QStringLiteral("01"), QStringLiteral("台州金属材料市场")},
        {QStringLiteral("02"), QStringLiteral("宁波东港紧固件有限公司")},
        {QStringLiteral("03"), QStringLiteral("温州电器配件经销部")},
        {QStringLiteral("04"), QStringLiteral("台州轴承密封件经销处")},
        {QStringLiteral("05"), QStringLiteral("温岭铸造厂、东川冲压车间")},
        {QStringLiteral("06"), QStringLiteral("温岭包装材料厂")},
        {QStringLiteral("07"), QStringLiteral("台州化工辅料经销部")}};
    // Suppliers are chosen by the two-digit top class.
    return QStringLiteral("供应商: ") + suppliers.value(cls.left(2));
  }

  struct PurchaseEvent {
    QDate date;
    QString group;
    int material;
    double qty;
  };

  // Receipts of one day and supplier (or class, for the opening stock) share documents of up
  // to `perDoc` lines.
  void addPurchaseDocs(QList<PurchaseEvent> events, int type, int perDoc, bool opening) {
    // events is taken by value and sorted so that each day's events of one group are adjacent and
    // one document collects them.
    std::stable_sort(events.begin(), events.end(), [](const PurchaseEvent& a, const PurchaseEvent& b) {
      return a.date < b.date || (a.date == b.date && a.group < b.group);
    });
    Doc* current = nullptr;
    QString currentGroup;
    for (const PurchaseEvent& e : events) {
      if (!current || current->date != e.date || currentGroup != e.group || current->lines.size() >= perDoc) {
        Doc d;
        d.date = e.date;
        d.seq = receipts_.size();
        d.type = type;
        d.billman = QStringLiteral("仓管员");
        d.notes = opening ? QStringLiteral("期初库存录入") : supplierOf(e.group);
        d.forceApproved = opening;
        receipts_ << d;
        // current is taken again after every append, since appending can move the list's elements.
        current = &receipts_.last();
        currentGroup = e.group;
      }
      const Material& m = material(e.material);
      current->lines << DocLine{m.id, e.qty, m.price, QString()};
    }
  }

  void buildMaterialReceipts() {
    QList<PurchaseEvent> opening, purchases;
    // 153 days back lies before the oldest order, which is at most 151 days old, and before every
    // document that follows it.
    const QDate openingDate = today_.addDays(-153);
    for (const Material& m : materials_) {
      const double need = demand_.value(m.id);
      // The opening stock (always approved) covers every issue, so no stock ends below the
      // base amount, whichever later receipts are still waiting for approval.
      opening << PurchaseEvent{openingDate, m.cls, m.id, roundQty(need + m.base, m.whole)};
      if (need <= 0) continue;
      // A purchase of 30% of the demand 60 to 100 days back, plus, with chance 0.3, another 20% in
      // the last eight days. Purchases are grouped by the two-digit class, which selects the
      // supplier.
      purchases << PurchaseEvent{today_.addDays(-rnd_.Between(60, 100)), m.cls.left(2), m.id,
                                 roundQty(need * 0.3, m.whole)};
      if (rnd_.Chance(0.3))
        purchases << PurchaseEvent{today_.addDays(-rnd_.Between(1, 8)), m.cls.left(2), m.id,
                                   roundQty(need * 0.2, m.whole)};
    }
    // Opening stock uses type 3, twelve lines per document, grouped by the full class code.
    addPurchaseDocs(opening, 3, 12, true);
    addPurchaseDocs(purchases, 1, 10, false);

    // A few returns to suppliers and one stock-taking surplus.
    QList<int> returnable;
    // Returns and the surplus use whole-unit materials with a base stock of at least 20.
    for (const Material& m : materials_)
      if (m.whole && m.base >= 20) returnable << m.id;
    for (int i = 0; i < 3; ++i) {
      Doc d;
      d.date = today_.addDays(-rnd_.Between(30, 90));
      d.seq = receipts_.size();
      d.sign = -1;
      d.type = 1;
      d.billman = QStringLiteral("仓管员");
      d.notes = QStringLiteral("质量不合格退回供应商");
      const int lines = rnd_.Between(1, 2);
      for (int l = 0; l < lines; ++l) {
        // The same material may be drawn for both lines.
        const Material& m = material(rnd_.Pick(returnable));
        d.lines << DocLine{m.id, double(rnd_.Between(2, 5)), m.price, QStringLiteral("不合格")};
      }
      receipts_ << d;
    }
    Doc surplus;
    surplus.date = today_.addDays(-40);
    surplus.seq = receipts_.size();
    surplus.type = 4;
    surplus.billman = QStringLiteral("仓管员");
    surplus.notes = QStringLiteral("月末盘点盘盈");
    for (int l = 0; l < 2; ++l) {
      const Material& m = material(rnd_.Pick(returnable));
      surplus.lines << DocLine{m.id, double(rnd_.Between(1, 10)), m.price, QStringLiteral("盘盈")};
    }
    receipts_ << surplus;
  }

  // --- writing ----------------------------------------------------------------------------------

  void writeClasses() {
    TBulkInserter mc(db_, QStringLiteral("materialclass"), {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Note")});
    for (const ClassRow& c : kMaterialClasses) mc.Add({QLatin1String(c.code), utf8(c.name), QString()});
    mc.Flush();
    TBulkInserter pc(db_, QStringLiteral("productclass"), {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Note")});
    for (const ClassRow& c : kProductClasses) pc.Add({QLatin1String(c.code), utf8(c.name), QString()});
    pc.Flush();
  }

  void writeMaterials() {
    // Values follow the column list: specification, model, brand, packing and unit go in S1 to S5,
    // and price + 8% in F2. F3 and F4 take 30% and 300% of the base stock, and Stock stays 0 until
    // the recompute.
    TBulkInserter ins(db_, QStringLiteral("materials"),
                      QStringLiteral("Id,ClassId,LookId,Code,Name,S1,S2,S3,S4,S5,Price,F2,F3,F4,F5,Notes,Stock")
                          .split(QLatin1Char(',')));
    for (const Material& m : materials_)
      ins.Add({m.id, m.cls, m.look, m.code, m.name, m.spec, m.model, m.brand, m.packing, m.unit, m.price,
               RoundMoney(m.price * 1.08), std::round(m.base * 0.3), std::round(m.base * 3), 0.0, QString(), 0.0});
    ins.Flush();
  }

  void writeProducts() {
    TBulkInserter ins(db_, QStringLiteral("products"),
                      QStringLiteral("Id,ClassId,LookId,Code,Name,S1,S2,S3,S4,S5,F1,F2,F3,F4,F5,Notes")
                          .split(QLatin1Char(',')));
    // F1 to F4 take cost, price, low and high.
    for (const Product& p : products_)
      ins.Add({p.id, p.cls, p.look, p.code, p.name, p.spec, p.model, QStringLiteral("东川"),
               QStringLiteral("纸箱"), QStringLiteral("台"), p.cost, p.price, double(p.low), double(p.high), 0.0,
               QString()});
    ins.Flush();
    TBulkInserter bom(db_, QStringLiteral("productbom"),
                      QStringLiteral("Id,ProductId,MaterialId,Qty,Notes,BomS01,BomS02,BomS03").split(QLatin1Char(',')));
    // BOM ids run from 1 across all products.
    int id = 0;
    for (const Product& p : products_)
      for (const BomLine& l : p.bom) bom.Add({++id, p.id, l.materialId, l.qty, QString(), QString(), QString(), QString()});
    bom.Flush();
  }

  void writeOrders() {
    TBulkInserter ins(db_, QStringLiteral("touchans"),
                      QStringLiteral("Id,ProductId,Qty,Notes,TouDate,ComDate,ComNotes,Status,ComQty").split(QLatin1Char(',')));
    for (const Order& o : orders_) {
      // A completed order carries its completion day: a few weeks after its start, before today.
      const bool completed = o.status == QStringLiteral("完工");
      // Completion falls 20 + id mod 20 days after the start, at most yesterday: order 7 completes
      // 27 days after its start.
      const QVariant comDate =
          completed ? QVariant(QDateTime(std::min(today_.addDays(-1), o.date.addDays(20 + o.id % 20)), QTime(0, 0)))
                    : QVariant();
      // ComQty starts at 0 and is filled by RecomputeStockAndCompletion.
      ins.Add({o.id, o.productId, o.qty, o.notes, QDateTime(o.date, QTime(0, 0)), comDate,
               completed ? QVariant(QStringLiteral("按期完工")) : QVariant(), o.status, 0.0});
    }
    ins.Flush();
  }

  // Sorts by date and creation order, then gives ids from 1 and numbers in that order, as
  // TDocNumbers needs; each line refers to its header by id.
  void writeDocuments(const QString& prefix, QList<Doc>& docs, TDocKind kind) {
    std::stable_sort(docs.begin(), docs.end(), [](const Doc& a, const Doc& b) {
      return a.date < b.date || (a.date == b.date && a.seq < b.seq);
    });
    TDocInserters inserters(db_, kind);
    TBulkInserter& headers = inserters.Headers;
    TBulkInserter& lines = inserters.Lines;
    TDocNumbers numbers(prefix);
    // No check time may lie later than yesterday at 18:00.
    const QDateTime latest(today_.addDays(-1), QTime(18, 0));
    int id = 0, dlId = 0;
    for (const Doc& d : docs) {
      ++id;
      const bool newest = id == docs.size();
      // Entered between 08:00 and 17:00 on the document's day.
      const QDateTime billTime = QDateTime(d.date, QTime(8, 0)).addSecs(rnd_.Between(0, 9 * 3600));
      const bool recent = ageOf(d.date) <= 5;
      // Recent documents are mostly still waiting; now and then a raw-material receipt was
      // forgotten. Older issues and finished-product receipts are all approved.
      const double waiting = recent ? 0.7 : kind == TDocKind::Receipt ? 0.04 : 0.0;
      // The newest document of each kind has just been entered.
      const bool approved = d.forceApproved || (!newest && !rnd_.Chance(waiting));
      // Checked 1 to 30 hours later; if that passes the limit, 10 minutes after entry instead,
      // which is at most 17:10.
      QDateTime checkTime = billTime.addSecs(rnd_.Between(1, 30) * 3600);
      if (checkTime > latest) checkTime = billTime.addSecs(600);
      // Header columns in order: id, number, date, direction, entered by, entry time, checker and
      // check time (both null while waiting), notes. Receipts add the type and issues add the
      // order.
      QVariantList row = {id, numbers.Next(d.date), QDateTime(d.date, QTime(0, 0)), d.sign,
                          d.billman, billTime, approved ? QVariant(QStringLiteral("sa")) : QVariant(),
                          approved ? QVariant(checkTime) : QVariant(), d.notes};
      if (kind == TDocKind::Receipt) row << d.type;
      if (kind == TDocKind::Issue) row << d.touchan;
      headers.Add(row);
      for (const DocLine& l : d.lines)
        lines.Add({++dlId, id, l.item, l.qty, l.price, RoundMoney(l.qty * l.price), l.note});
    }
    // The remaining headers go out before the remaining lines.
    headers.Flush();
    lines.Flush();
  }

  void writeOperatorsAndCompany() {
    // Both operators get the same initial password, hashed separately.
    const QString password = HashPassword(QStringLiteral("1234"));
    TBulkInserter ops(db_, QStringLiteral("operator"),
                      QStringLiteral("LoginId,Password,Name,Contact,Note,Rights").split(QLatin1Char(',')));
    ops.Add({QStringLiteral("仓管员"), password, QStringLiteral("李秀英"), QStringLiteral("内线 8012"),
             QStringLiteral("仓库"), QStringLiteral(",2,,3,,15,,9,,10,,11,,10002,,10004,")});
    ops.Add({QStringLiteral("计划员"), HashPassword(QStringLiteral("1234")), QStringLiteral("王建华"),
             QStringLiteral("内线 8021"), QStringLiteral("生产计划"),
             QStringLiteral(",4,,5,,6,,14,,7,,8,,10002,,10004,,10008,,10006,")});
    ops.Flush();
    TBulkInserter company(db_, QStringLiteral("company"),
                          QStringLiteral("Id,CompanyName,Manager,Tel,Fax,Address,Zip,Profile,Updated").split(QLatin1Char(',')));
    // A single company row with Id 0.
    company.Add({0, QStringLiteral("东川示范机电有限公司"), QStringLiteral("陈建国"), QStringLiteral("0576-86000001"),
                 QStringLiteral("0576-86000002"), QStringLiteral("浙江省台州市温岭市东部新区示范路 88 号"),
                 QStringLiteral("317500"),
                 QStringLiteral("本公司专业生产 Y2 系列三相异步电动机、单相电动机、自吸泵、潜水泵、管道泵及轴流、"
                                "离心通风机, 年产电机五万台。(演示数据)"),
                 false});
    company.Flush();
  }

  TDatabase& db_;
  QDate today_;
  TDataRandom rnd_;
  QList<Material> materials_;
  QHash<QString, QList<int>> family_;
  QList<Product> products_;
  QHash<QString, int> productSerial_;
  QList<Order> orders_;
  // Total issued quantity per material id, filled by addIssue.
  QHash<int, double> demand_;
  // Documents per kind, in creation order until writeDocuments sorts them.
  QList<Doc> receipts_, issues_, productReceipts_;
};

}  // namespace

// Runs the whole build in one transaction: any exception rolls everything back and is rethrown, so
// a failed run leaves no partial demo data.
void InstallDemoData(TDatabase& db, const QDate& today) {
  db.BeginTrans();
  try {
    DemoBuilder(db, today).Run();
    db.CommitTrans();
  } catch (...) {
    db.RollbackTrans();
    throw;
  }
}
