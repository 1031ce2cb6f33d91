-- Seed rows of a new database, in SQL that both SQLite and PostgreSQL accept.
-- The built-in operator "sa" is not here: its password is stored hashed, and the hash is made
-- by the installer.
--
-- Layout texts (syscols.F06) write each line end as the four characters \r\n, because a
-- portable SQL literal cannot hold control characters; the installer turns them into real
-- carriage returns and line feeds after this script has run. Fields listed after a False line
-- at the end of a layout (Price, MaterialPrice, Fund) are the ones hidden from operators
-- without the price right: putting them last keeps the positions of the other lines valid.

-- The backup plan: one row, no automatic backup yet.
insert into backup (TypeId, BackDir) values (0, '');

-- Receipt types; 1 is the type of every new receipt.
insert into materialsintype (Id, Name) values (1, '采购入库');
insert into materialsintype (Id, Name) values (2, '退料入库');
insert into materialsintype (Id, Name) values (3, '其他入库');
insert into materialsintype (Id, Name) values (4, '盘盈入库');

-- Show the tip of the day at start.
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1, 0, '', 0, TRUE);

-- Column captions of products (1001-1015), materials (1016-1030) and bill-of-materials lines
-- (1031-1033). 1002, 1017, 1025 and 1030 are fixed captions the program never reads; they are
-- kept for completeness.
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1001, 0, '助查码', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1002, 0, '分类编码', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1003, 0, '货号', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1004, 0, '品名', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1005, 0, '规格', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1006, 0, '型号', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1007, 0, '品牌', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1008, 0, '包装', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1009, 0, '单位', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1010, 0, '入库价', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1011, 0, '出库价', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1012, 0, '库存下限', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1013, 0, '库存上限', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1014, 0, '其他', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1015, 0, '备注', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1016, 0, '助查码', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1017, 0, '分类编码', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1018, 0, '货号', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1019, 0, '品名', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1020, 0, '规格', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1021, 0, '型号', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1022, 0, '品牌', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1023, 0, '包装', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1024, 0, '单位', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1025, 0, '价格', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1026, 0, '出库价', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1027, 0, '库存下限', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1028, 0, '库存上限', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1029, 0, '其他', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1030, 0, '备注', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1031, 0, '描述01', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1032, 0, '描述02', 0, TRUE);
insert into keyvalue (KeyId, Vint, Vstr, Vfloat, Vbool) values (1033, 0, '描述03', 0, TRUE);

-- Default grid layouts by layout key.

-- 2: materials: material list and picker
insert into syscols (F02, F06) values (2, 'Code=True80\r\nName=True120\r\nS1=True140\r\nS2=True80\r\nS3=True70\r\nS4=False64\r\nS5=True50\r\nStock=True70\r\nLookId=True70\r\nNotes=True100\r\nF2=False64\r\nF3=False64\r\nF4=False64\r\nF5=False64\r\nId=False40\r\nClassId=False64\r\nPrice=True70\r\n');

-- 3: products: product list and picker
insert into syscols (F02, F06) values (3, 'Code=True80\r\nName=True120\r\nS1=True140\r\nS2=True80\r\nS3=False70\r\nS4=False64\r\nS5=True50\r\nF1=True70\r\nF2=True70\r\nLookId=True70\r\nNotes=True100\r\nF3=False64\r\nF4=False64\r\nF5=False64\r\nId=False40\r\nClassId=False64\r\n');

-- 4: bill-of-materials lines
insert into syscols (F02, F06) values (4, 'MaterialCode=True80\r\nMaterialName=True120\r\nMaterialS1=True140\r\nMaterialS2=True80\r\nMaterialS3=False70\r\nMaterialS4=False64\r\nMaterialS5=True50\r\nQty=True60\r\nNotes=True100\r\nBomS01=False80\r\nBomS02=False80\r\nBomS03=False80\r\nMaterialPrice=True70\r\nFund=True80\r\n');

-- 5: production orders: order list and history (ComDate and ComNotes exist in history only)
insert into syscols (F02, F06) values (5, 'Id=True40\r\nProductCode=True80\r\nProductName=True120\r\nProductS1=True140\r\nProductS2=True80\r\nProductS5=True50\r\nTouDate=True80\r\nQty=True70\r\nComQty=True70\r\nStatus=True50\r\nNotes=True150\r\nProductId=False40\r\nProductClassId=False64\r\nProductS3=False70\r\nProductS4=False64\r\nComDate=True80\r\nComNotes=True150\r\n');

-- 6: material requirement list
insert into syscols (F02, F06) values (6, 'MaterialCode=True80\r\nMaterialName=True120\r\nMaterialS1=True140\r\nMaterialS2=True80\r\nMaterialS5=True50\r\nRequireQty=True70\r\nStockQty=True70\r\nDuanQty=True70\r\nBelowLimitQty=True80\r\nMaterialS3=False70\r\nMaterialS4=False64\r\nId=False40\r\nMaterialId=False50\r\n');

-- 7: raw-material receipt lines
insert into syscols (F02, F06) values (7, 'MaterialCode=True80\r\nMaterialName=True120\r\nMaterialS1=True140\r\nMaterialS2=True80\r\nMaterialS3=False70\r\nMaterialS4=False64\r\nMaterialS5=True50\r\nQty=True70\r\nPrice=True70\r\nFund=True80\r\ndlNote=True120\r\ndlId=False40\r\nMaterialId=False50\r\n');

-- 8: raw-material receipt finder
insert into syscols (F02, F06) values (8, 'Code=True90\r\nBizDate=True80\r\nMinSignName=True50\r\nMinTypeName=True70\r\nBillman=True60\r\nCheckman=True60\r\nCheckTime=True120\r\nNotes=True120\r\nBillTime=False120\r\nId=False40\r\n');

-- 9: material issue lines
insert into syscols (F02, F06) values (9, 'MaterialCode=True80\r\nMaterialName=True120\r\nMaterialS1=True140\r\nMaterialS2=True80\r\nMaterialS3=False70\r\nMaterialS4=False64\r\nMaterialS5=True50\r\nQty=True70\r\nPrice=True70\r\nFund=True80\r\ndlNote=True120\r\ndlId=False40\r\nMaterialId=False50\r\n');

-- 10: material issue finder
insert into syscols (F02, F06) values (10, 'Code=True90\r\nBizDate=True80\r\nMoutSignName=True50\r\nBillman=True60\r\nCheckman=True60\r\nCheckTime=True120\r\nNotes=True120\r\nBillTime=False120\r\nId=False40\r\n');

-- 11: finished-product receipt finder
insert into syscols (F02, F06) values (11, 'Code=True90\r\nBizDate=True80\r\nPinSignName=True50\r\nBillman=True60\r\nCheckman=True60\r\nCheckTime=True120\r\nNotes=True120\r\nBillTime=False120\r\nId=False40\r\n');

-- 12: finished-product receipt lines
insert into syscols (F02, F06) values (12, 'TouchanId=True50\r\nProductCode=True80\r\nProductName=True120\r\nProductS1=True140\r\nProductS2=True80\r\nProductS3=False70\r\nProductS4=False64\r\nProductS5=True50\r\nQty=True70\r\nPrice=True70\r\nFund=True80\r\ndlNote=True120\r\ndlId=False40\r\nProductId=False50\r\n');

-- 13: order picker of the documents
insert into syscols (F02, F06) values (13, 'Id=True40\r\nProductCode=True80\r\nProductName=True120\r\nProductS1=True140\r\nProductS2=True80\r\nProductS5=True50\r\nTouDate=True80\r\nQty=True70\r\nComQty=True70\r\nNotes=True150\r\nStatus=False50\r\nProductId=False40\r\nProductClassId=False64\r\nProductS3=False70\r\nProductS4=False64\r\n');

-- 14: production progress
insert into syscols (F02, F06) values (14, 'TouchanId=True70\r\nProductCode=True80\r\nProductName=True120\r\nProductS1=True140\r\nProductS2=True80\r\nProductS5=True50\r\nQtyIn=True70\r\nQtyOut=True70\r\nQty=True70\r\nComQty=True70\r\nProgress=True110\r\nProductS3=False70\r\nProductS4=False64\r\nProductId=False50\r\n');

-- 15: material progress of one order
insert into syscols (F02, F06) values (15, 'MaterialCode=True80\r\nMaterialName=True120\r\nMaterialS1=True140\r\nMaterialS2=True80\r\nMaterialS5=True50\r\nQtyRequired=True70\r\nQtyUsed=True70\r\nQtyUnused=True70\r\nMaterialS3=False70\r\nMaterialS4=False64\r\nTouchanId=False50\r\nMaterialId=False50\r\n');

-- 16: finished-product receipts of one order
insert into syscols (F02, F06) values (16, 'BillCode=True90\r\nBizDate=True80\r\nQtyin=True70\r\nQtyout=True70\r\ndlNote=True120\r\nNotes=True120\r\nBillman=True60\r\nCheckman=True60\r\nCheckTime=True120\r\nBillTime=False120\r\ndlId=False40\r\n');
