#!/usr/bin/python3
# Writes the template workbooks that travel beside the program: materials.xls/.xlsx and
# products.xls/.xlsx in resources/templates. Run with Debian's python3 (python3-xlwt,
# python3-openpyxl) from anywhere; the outputs are committed.
#
# The first row holds the default captions exactly as the import wizard labels its target
# columns, so a sheet made from a template is mapped without the operator's help. The example
# rows leave the class code empty: a code only imports when that class exists.
import os

import openpyxl
import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "resources", "templates")


def titles(first_number):
    return ["助查码", "货号", "品名", "规格", "型号", "品牌", "包装", "单位", first_number,
            "出库价", "库存下限", "库存上限", "其他", "备注", "分类编码(Id号)"]


MATERIALS = (titles("价格"), [
    ["bxgls", "M0001", "不锈钢螺丝", "M6×20", "GB70", "永固", "盒", "个", 0.35, 0.5, 1000, 20000, 0, "示例", None],
    ["tx", "M0002", "铜线", "φ1.5", "BV", "远东", "卷", "米", 2.8, 3.2, 500, 5000, 0, "示例", None],
])

PRODUCTS = (titles("入库价"), [
    ["kg01", "P0001", "控制柜", "800×600×2000", "KG-01", "墨川", "木箱", "台", 4200, 5600, 2, 20, 0, "示例", None],
    ["jxh", "P0002", "接线盒", "150×100", "JXH-2", "墨川", "纸箱", "个", 35, 48, 50, 500, 0, "示例", None],
])


def write_xls(path, header, rows):
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Sheet1")
    for c, v in enumerate(header):
        ws.write(0, c, v)
        ws.col(c).width = 256 * max(10, 2 * len(v) + 2)
    for r, row in enumerate(rows, start=1):
        for c, v in enumerate(row):
            if v is not None:
                ws.write(r, c, v)
    wb.save(path)


def write_xlsx(path, header, rows):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Sheet1"
    ws.append(header)
    for row in rows:
        ws.append(row)
    for c, v in enumerate(header, start=1):
        ws.column_dimensions[openpyxl.utils.get_column_letter(c)].width = max(10, 2 * len(v) + 2)
    wb.save(path)


os.makedirs(OUT, exist_ok=True)
for name, (header, rows) in (("materials", MATERIALS), ("products", PRODUCTS)):
    write_xls(os.path.join(OUT, name + ".xls"), header, rows)
    write_xlsx(os.path.join(OUT, name + ".xlsx"), header, rows)
