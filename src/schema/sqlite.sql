-- Mochuan database schema, SQLite dialect.
--
-- Keys are plain integers that the program allocates itself (highest key + 1); nothing here
-- numbers rows automatically. Table and column names match without regard to case, so the
-- program's "Materials" and "materials" reach the same table.
--
-- Integrity the program relies on (it never checks these itself, it shows the refusal):
--   * a material cannot be deleted while BOM lines, receipt lines or issue lines name it;
--   * a product cannot be deleted while production orders name it (its BOM lines are deleted
--     by the program first, so they refer to it too);
--   * a class cannot be deleted while materials or products are filed in it; the program
--     deletes a whole subtree in one statement, so a member anywhere below blocks it all;
--   * document lines belong to an existing header; finished-product receipt lines and material
--     issues keep their production order.
-- Connections must run with PRAGMA foreign_keys=ON for these to hold.
--
-- An empty class code means "no class". A foreign key on '' would fail, so the triggers below
-- store '' as NULL. Likewise an order's empty status is kept as '' (never NULL), because the
-- order list selects "Status <> '完工'", which a NULL status would never satisfy.

create table materialclass (
  Code varchar(50) not null primary key,
  Name varchar(50),
  Note varchar(50)
);

create table productclass (
  Code varchar(50) not null primary key,
  Name varchar(50),
  Note varchar(50)
);

create table materials (
  Id integer not null primary key,
  ClassId varchar(50) references materialclass (Code),
  LookId varchar(50),
  Code varchar(50),
  Name varchar(50),
  S1 varchar(200),
  S2 varchar(50),
  S3 varchar(50),
  S4 varchar(50),
  S5 varchar(50),
  Price REAL,
  F2 REAL,
  F3 REAL,
  F4 REAL,
  F5 REAL,
  Notes varchar(50),
  CostId integer,
  Stock REAL default 0,
  RowVer integer not null default 1
);

create index materials_classid on materials (ClassId);

create index materials_code on materials (Code);

create trigger materials_classid_ins after insert on materials
when new.ClassId = ''
begin
  update materials set ClassId = null where Id = new.Id;
end;

create trigger materials_classid_upd after update of ClassId on materials
when new.ClassId = ''
begin
  update materials set ClassId = null where Id = new.Id;
end;

create table products (
  Id integer not null primary key,
  ClassId varchar(50) references productclass (Code),
  LookId varchar(20),
  Code varchar(30),
  Name varchar(30),
  S1 varchar(200),
  S2 varchar(30),
  S3 varchar(20),
  S4 varchar(20),
  S5 varchar(10),
  F1 REAL,
  F2 REAL,
  F3 REAL,
  F4 REAL,
  F5 REAL,
  Notes varchar(50),
  CostId integer,
  RowVer integer not null default 1
);

create index products_classid on products (ClassId);

create index products_code on products (Code);

create trigger products_classid_ins after insert on products
when new.ClassId = ''
begin
  update products set ClassId = null where Id = new.Id;
end;

create trigger products_classid_upd after update of ClassId on products
when new.ClassId = ''
begin
  update products set ClassId = null where Id = new.Id;
end;

create table productbom (
  Id integer not null primary key,
  ProductId integer references products (Id),
  MaterialId integer references materials (Id),
  Qty REAL,
  Notes varchar(50),
  BomS01 varchar(50),
  BomS02 varchar(50),
  BomS03 varchar(50),
  RowVer integer not null default 1
);

create index productbom_productid on productbom (ProductId);

create index productbom_materialid on productbom (MaterialId);

create table touchans (
  Id integer not null primary key,
  ProductId integer references products (Id),
  Qty REAL,
  Notes TEXT,
  TouDate DATETIME,
  ComDate DATETIME,
  ComNotes TEXT,
  Status varchar(10) default '',
  ComQty REAL default 0,
  RowVer integer not null default 1
);

create index touchans_productid on touchans (ProductId);

create index touchans_status on touchans (Status);

create trigger touchans_status_ins after insert on touchans
when new.Status is null
begin
  update touchans set Status = '' where Id = new.Id;
end;

create trigger touchans_status_upd after update of Status on touchans
when new.Status is null
begin
  update touchans set Status = '' where Id = new.Id;
end;

create table materialsintype (
  Id integer not null primary key,
  Name varchar(20)
);

create table materialsin (
  Id integer not null primary key,
  Code varchar(30),
  BizDate DATETIME,
  SignId integer,
  TypeId integer,
  Billman varchar(30),
  BillTime DATETIME,
  Checkman varchar(30),
  CheckTime DATETIME,
  Notes varchar(50),
  RowVer integer not null default 1
);

create index materialsin_code on materialsin (Code);

create table materialsindl (
  dlId integer not null primary key,
  MastId integer references materialsin (Id),
  MaterialId integer references materials (Id),
  Qty REAL,
  Price REAL,
  Fund REAL,
  dlNote varchar(50)
);

create index materialsindl_mastid on materialsindl (MastId);

create index materialsindl_materialid on materialsindl (MaterialId);

create table materialsout (
  Id integer not null primary key,
  Code varchar(30),
  BizDate DATETIME,
  SignId integer,
  TouchanId integer,
  Billman varchar(30),
  BillTime DATETIME,
  Checkman varchar(30),
  CheckTime DATETIME,
  Notes varchar(50),
  RowVer integer not null default 1
);

create index materialsout_code on materialsout (Code);

create index materialsout_touchanid on materialsout (TouchanId);

create table materialsoutdl (
  dlId integer not null primary key,
  MastId integer references materialsout (Id),
  MaterialId integer references materials (Id),
  Qty REAL,
  Price REAL,
  Fund REAL,
  dlNote varchar(50)
);

create index materialsoutdl_mastid on materialsoutdl (MastId);

create index materialsoutdl_materialid on materialsoutdl (MaterialId);

create table productsin (
  Id integer not null primary key,
  Code varchar(30),
  BizDate DATETIME,
  SignId integer,
  Billman varchar(30),
  BillTime DATETIME,
  Checkman varchar(30),
  CheckTime DATETIME,
  Notes varchar(50),
  RowVer integer not null default 1
);

create index productsin_code on productsin (Code);

create table productsindl (
  dlId integer not null primary key,
  MastId integer references productsin (Id),
  TouchanId integer references touchans (Id),
  Qty REAL,
  Price REAL,
  Fund REAL,
  dlNote varchar(50)
);

create index productsindl_mastid on productsindl (MastId);

create index productsindl_touchanid on productsindl (TouchanId);

-- A material issue stores 0 when it was saved without an order, so its TouchanId cannot be a
-- foreign key; an order that issues still name is protected by this trigger instead.
create trigger touchans_keep_issues before delete on touchans
when exists (select 1 from materialsout where TouchanId = old.Id)
begin
  select raise(abort, 'FOREIGN KEY constraint failed: materialsout.TouchanId still refers to this order');
end;

create table operator (
  LoginId varchar(50) not null primary key,
  Password varchar(255),
  Name varchar(50),
  Contact varchar(50),
  Note varchar(50),
  Rights TEXT,
  Menus TEXT
);

create table company (
  Id integer not null primary key,
  CompanyName varchar(100),
  Manager varchar(50),
  Tel varchar(50),
  Fax varchar(50),
  Address varchar(200),
  Zip varchar(20),
  Profile TEXT,
  Updated BOOLEAN
);

create table keyvalue (
  KeyId integer not null primary key,
  Vint integer,
  Vstr TEXT,
  Vfloat REAL,
  Vbool BOOLEAN
);

create table syscols (
  F02 integer not null primary key,
  F06 TEXT
);

create table report (
  Id integer not null primary key,
  GrpId integer,
  Title varchar(100),
  Fr3File BLOB
);

create table backup (
  TypeId integer,
  BackDir varchar(255)
);
