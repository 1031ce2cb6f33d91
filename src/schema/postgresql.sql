-- Mochuan database schema, PostgreSQL dialect.
--
-- Keys are plain integers that the program allocates itself (highest key + 1); nothing here
-- numbers rows automatically. Names are unquoted and fold to lower case, so the program's
-- "Materials" and "materials" reach the same table.
--
-- Integrity the program relies on (it never checks these itself, it shows the refusal):
--   * a material cannot be deleted while BOM lines, receipt lines or issue lines name it;
--   * a product cannot be deleted while production orders name it (its BOM lines are deleted
--     by the program first, so they refer to it too);
--   * a class cannot be deleted while materials or products are filed in it; the program
--     deletes a whole subtree in one statement, so a member anywhere below blocks it all;
--   * document lines belong to an existing header; finished-product receipt lines and material
--     issues keep their production order.
--
-- An empty class code means "no class". A foreign key on '' would fail, so the triggers below
-- store '' as NULL before the row is checked. Likewise an order's empty status is kept as ''
-- (never NULL), because the order list selects "Status <> '完工'", which a NULL status would
-- never satisfy.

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
  Price double precision,
  F2 double precision,
  F3 double precision,
  F4 double precision,
  F5 double precision,
  Notes varchar(50),
  CostId integer,
  Stock double precision default 0,
  RowVer integer not null default 1
);

create index materials_classid on materials (ClassId);

create index materials_code on materials (Code);

create function mochuan_classid_empty_null() returns trigger language plpgsql as $$
begin
  new.classid = nullif(new.classid, '');
  return new;
end;
$$;

create trigger materials_classid before insert or update of ClassId on materials
for each row execute function mochuan_classid_empty_null();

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
  F1 double precision,
  F2 double precision,
  F3 double precision,
  F4 double precision,
  F5 double precision,
  Notes varchar(50),
  CostId integer,
  RowVer integer not null default 1
);

create index products_classid on products (ClassId);

create index products_code on products (Code);

create trigger products_classid before insert or update of ClassId on products
for each row execute function mochuan_classid_empty_null();

create table productbom (
  Id integer not null primary key,
  ProductId integer references products (Id),
  MaterialId integer references materials (Id),
  Qty double precision,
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
  Qty double precision,
  Notes text,
  TouDate timestamp,
  ComDate timestamp,
  ComNotes text,
  Status varchar(10) default '',
  ComQty double precision default 0,
  RowVer integer not null default 1
);

create index touchans_productid on touchans (ProductId);

create index touchans_status on touchans (Status);

create function mochuan_status_not_null() returns trigger language plpgsql as $$
begin
  new.status = coalesce(new.status, '');
  return new;
end;
$$;

create trigger touchans_status before insert or update of Status on touchans
for each row execute function mochuan_status_not_null();

create table materialsintype (
  Id integer not null primary key,
  Name varchar(20)
);

create table materialsin (
  Id integer not null primary key,
  Code varchar(30),
  BizDate timestamp,
  SignId integer,
  TypeId integer,
  Billman varchar(30),
  BillTime timestamp,
  Checkman varchar(30),
  CheckTime timestamp,
  Notes varchar(50),
  RowVer integer not null default 1
);

create index materialsin_code on materialsin (Code);

create table materialsindl (
  dlId integer not null primary key,
  MastId integer references materialsin (Id),
  MaterialId integer references materials (Id),
  Qty double precision,
  Price double precision,
  Fund double precision,
  dlNote varchar(50)
);

create index materialsindl_mastid on materialsindl (MastId);

create index materialsindl_materialid on materialsindl (MaterialId);

create table materialsout (
  Id integer not null primary key,
  Code varchar(30),
  BizDate timestamp,
  SignId integer,
  TouchanId integer,
  Billman varchar(30),
  BillTime timestamp,
  Checkman varchar(30),
  CheckTime timestamp,
  Notes varchar(50),
  RowVer integer not null default 1
);

create index materialsout_code on materialsout (Code);

create index materialsout_touchanid on materialsout (TouchanId);

create table materialsoutdl (
  dlId integer not null primary key,
  MastId integer references materialsout (Id),
  MaterialId integer references materials (Id),
  Qty double precision,
  Price double precision,
  Fund double precision,
  dlNote varchar(50)
);

create index materialsoutdl_mastid on materialsoutdl (MastId);

create index materialsoutdl_materialid on materialsoutdl (MaterialId);

create table productsin (
  Id integer not null primary key,
  Code varchar(30),
  BizDate timestamp,
  SignId integer,
  Billman varchar(30),
  BillTime timestamp,
  Checkman varchar(30),
  CheckTime timestamp,
  Notes varchar(50),
  RowVer integer not null default 1
);

create index productsin_code on productsin (Code);

create table productsindl (
  dlId integer not null primary key,
  MastId integer references productsin (Id),
  TouchanId integer references touchans (Id),
  Qty double precision,
  Price double precision,
  Fund double precision,
  dlNote varchar(50)
);

create index productsindl_mastid on productsindl (MastId);

create index productsindl_touchanid on productsindl (TouchanId);

-- A material issue stores 0 when it was saved without an order, so its TouchanId cannot be a
-- foreign key; an order that issues still name is protected by this trigger instead.
create function mochuan_touchans_keep_issues() returns trigger language plpgsql as $$
begin
  if exists (select 1 from materialsout where TouchanId = old.Id) then
    raise exception 'materialsout.TouchanId still refers to order %', old.Id
      using errcode = 'foreign_key_violation';
  end if;
  return old;
end;
$$;

create trigger touchans_keep_issues before delete on touchans
for each row execute function mochuan_touchans_keep_issues();

create table operator (
  LoginId varchar(50) not null primary key,
  Password varchar(255),
  Name varchar(50),
  Contact varchar(50),
  Note varchar(50),
  Rights text,
  Menus text
);

create table company (
  Id integer not null primary key,
  CompanyName varchar(100),
  Manager varchar(50),
  Tel varchar(50),
  Fax varchar(50),
  Address varchar(200),
  Zip varchar(20),
  Profile text,
  Updated boolean
);

create table keyvalue (
  KeyId integer not null primary key,
  Vint integer,
  Vstr text,
  Vfloat double precision,
  Vbool boolean
);

create table syscols (
  F02 integer not null primary key,
  F06 text
);

create table report (
  Id integer not null primary key,
  GrpId integer,
  Title varchar(100),
  Fr3File bytea
);

create table backup (
  TypeId integer,
  BackDir varchar(255)
);
