// Opening a database: fresh ones get the whole schema, current ones are left alone, newer
// ones are refused unchanged, and a bad location says why.
#include <QSqlQuery>

#include "HubTestSupport.h"
#include "hub/Database.h"
#include "hub/Schema.h"

namespace tavelo::hub {
namespace {

using SchemaTest = hubtest::BothDatabases;

TEST_P(SchemaTest, FreshDatabaseGetsLatestSchemaAndReopensUnchanged) {
  QString error;
  {
    Database db;
    ASSERT_TRUE(db.Open(Location(), error)) << error.toStdString();
    EXPECT_EQ(db.SchemaVersion(), LatestSchemaVersion());
    QSqlQuery query(db.Sql());
    ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO settings (key, value) VALUES ('a', 'b')")));
  }
  Database again;
  ASSERT_TRUE(again.Open(Location(), error)) << error.toStdString();
  EXPECT_EQ(again.SchemaVersion(), LatestSchemaVersion());
  QSqlQuery query(again.Sql());
  ASSERT_TRUE(query.exec(QStringLiteral("SELECT value FROM settings WHERE key = 'a'")));
  ASSERT_TRUE(query.next());
  EXPECT_EQ(query.value(0).toString(), QStringLiteral("b"));
}

TEST_P(SchemaTest, NewerSchemaIsRefusedAndLeftAsItWas) {
  QString error;
  const int newer = LatestSchemaVersion() + 1;
  {
    Database db;
    ASSERT_TRUE(db.Open(Location(), error)) << error.toStdString();
    QSqlQuery query(db.Sql());
    ASSERT_TRUE(query.exec(QStringLiteral("UPDATE schema_version SET version = %1").arg(newer)));
    ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE from_the_future (x INTEGER)")));
  }
  Database db;
  EXPECT_FALSE(db.Open(Location(), error));
  EXPECT_TRUE(error.contains(QStringLiteral("newer tavelo-hub"))) << error.toStdString();
  EXPECT_TRUE(error.contains(QStringLiteral("left unchanged"))) << error.toStdString();
  EXPECT_FALSE(db.IsOpen());

  // Nothing was migrated or dropped: a plain connection still sees the newer schema.
  Database raw;
  DatabaseLocation location = Location();
  QSqlDatabase sql = QSqlDatabase::addDatabase(location.kind == DatabaseLocation::Kind::Sqlite
                                                   ? QStringLiteral("QSQLITE")
                                                   : QStringLiteral("QPSQL"),
                                               QStringLiteral("peek"));
  {
    if (location.kind == DatabaseLocation::Kind::Sqlite) {
      sql.setDatabaseName(location.file);
    } else {
      sql.setHostName(location.host);
      sql.setPort(location.port);
      sql.setUserName(location.user);
      sql.setDatabaseName(location.database);
    }
    ASSERT_TRUE(sql.open());
    QSqlQuery query(sql);
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT version FROM schema_version")));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), newer);
    EXPECT_TRUE(sql.tables().contains(QStringLiteral("from_the_future")));
    sql.close();
  }
  sql = QSqlDatabase();
  QSqlDatabase::removeDatabase(QStringLiteral("peek"));
}

TEST_P(SchemaTest, TwoConnectionsOnOneDatabaseBothOpen) {
  QString error;
  Database first;
  Database second;
  ASSERT_TRUE(first.Open(Location(), error)) << error.toStdString();
  ASSERT_TRUE(second.Open(Location(), error)) << error.toStdString();
  EXPECT_EQ(second.SchemaVersion(), LatestSchemaVersion());
}

TAVELO_BOTH_DATABASES(SchemaTest);

TEST(DatabaseLocationTest, ReadsFilesAndServerAddresses) {
  QString error;
  const auto file = ParseDatabaseLocation(QStringLiteral("/var/lib/x.sqlite"), error);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->kind, DatabaseLocation::Kind::Sqlite);

  const auto server =
      ParseDatabaseLocation(QStringLiteral("postgresql://hub:s3cret@db.local:6543/venue"), error);
  ASSERT_TRUE(server) << error.toStdString();
  EXPECT_EQ(server->kind, DatabaseLocation::Kind::Postgres);
  EXPECT_EQ(server->host, QStringLiteral("db.local"));
  EXPECT_EQ(server->port, 6543);
  EXPECT_EQ(server->user, QStringLiteral("hub"));
  EXPECT_EQ(server->password, QStringLiteral("s3cret"));
  EXPECT_EQ(server->database, QStringLiteral("venue"));
  EXPECT_FALSE(server->Shown().contains(QStringLiteral("s3cret")));

  EXPECT_FALSE(ParseDatabaseLocation(QStringLiteral("postgresql://db.local"), error));
  EXPECT_TRUE(error.contains(QStringLiteral("one database"))) << error.toStdString();
  EXPECT_FALSE(ParseDatabaseLocation(QString(), error));
}

TEST(DatabaseOpenTest, UnreachableServerAndUnusableFileSayWhy) {
  hubtest::App();
  QString error;
  Database db;
  DatabaseLocation location;
  location.kind = DatabaseLocation::Kind::Postgres;
  location.host = QStringLiteral("127.0.0.1");
  location.port = 1;  // nothing listens there
  location.database = QStringLiteral("none");
  EXPECT_FALSE(db.Open(location, error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("cannot open the database postgresql://")))
      << error.toStdString();

  QTemporaryDir dir;
  QFile blocker(dir.filePath(QStringLiteral("file")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  DatabaseLocation inside;
  inside.file = dir.filePath(QStringLiteral("file/hub.sqlite"));  // a file where a folder should be
  EXPECT_FALSE(db.Open(inside, error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace tavelo::hub
