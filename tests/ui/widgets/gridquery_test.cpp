#include "logic/core/datamodule.h"
#include "testdb.h"
#include "ui/widgets/grid.h"

#include <QSignalSpy>
#include <QTableView>

namespace {

// A grid on a shared query of 600 rows: id, name "n<id>", class "100".."102", 0.1 each.
class GridQueryTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().execSql("create table t_rows (id integer primary key, name text collate nocase, cls text, amount real)");
        Transaction tx(db());
        for (int i = 1; i <= 600; ++i)
            db().execSql("insert into t_rows (id,name,cls,amount) values (?,?,?,?)",
                         {i, QString("n%1").arg(i), QString("10%1").arg(i % 3), 0.1});
        tx.commit();
    }
    SharedQuery& q() { return program().dataModule().query("Q_GridTest", Statement); }
    static void setUp(TFGrid& grid)
    {
        grid.setColumns({GridColumn::text("name", "名称"), GridColumn::amount("amount", "金额")});
        grid.setFooter({FooterCell::captionCount("name", "合计："), FooterCell::sum("amount")});
    }
    const QString Statement = "select * from t_rows order by id";
};

} // namespace

TEST_F(GridQueryTest, FilterFooterAndSortRunInTheQuery)
{
    TFGrid grid;
    setUp(grid);
    grid.setModel(&q());
    q().open();
    EXPECT_EQ(grid.rowCount(), 600);
    EXPECT_EQ(grid.footerText("name"), "合计：600");
    EXPECT_EQ(grid.footerText("amount"), "￥60.00");

    // The quick search covers every row, not only the chunk read so far.
    const GridFilter search = GridFilter::anyContains({"name", "cls"}, "n59");
    grid.setFilter(search);
    EXPECT_TRUE(q().rowFilter() == search);
    EXPECT_TRUE(grid.filter() == search);
    EXPECT_EQ(grid.rowCount(), 11); // n59, n590..n599
    EXPECT_EQ(grid.footerText("name"), "合计：11");
    EXPECT_EQ(grid.footerText("amount"), "￥1.10");
    EXPECT_EQ(grid.value(grid.shownRows().last(), "name").toString(), "n599");
    EXPECT_EQ(grid.shownTable().rowCount(), 11);

    // A header click orders in the query.
    grid.view()->model()->sort(q().fieldIndex("name"), Qt::DescendingOrder);
    EXPECT_EQ(q().rowOrderField(), "name");
    EXPECT_EQ(grid.value(0, "name").toString(), "n599");
    grid.view()->model()->sort(-1, Qt::AscendingOrder);
    EXPECT_EQ(grid.value(0, "name").toString(), "n59");

    grid.clearFilter();
    EXPECT_EQ(grid.rowCount(), 600);
    // Every row, in order, for a print or an export.
    const QList<int> rows = grid.shownRows();
    ASSERT_EQ(rows.size(), 600);
    EXPECT_EQ(grid.value(rows.at(599), "id").toInt(), 600);
    EXPECT_EQ(grid.shownTable().rowCount(), 600);
}

TEST_F(GridQueryTest, ANewStatementDropsTheFilterAndAShownGridGivesItsOwnAgain)
{
    QWidget window;
    auto* grid = new TFGrid(&window);
    setUp(*grid);
    grid->setModel(&q());
    window.show();
    q().open();
    const GridFilter byClass = GridFilter::single("cls", GridFilter::Op::Equals, "101");
    grid->setFilter(byClass);
    EXPECT_EQ(grid->rowCount(), 200);

    // Another window points the query at another statement: the shown grid keeps its filter.
    q().openQuery("select * from t_rows where id<=? order by id", {300});
    EXPECT_TRUE(q().rowFilter() == byClass);
    EXPECT_EQ(grid->rowCount(), 100);

    // A hidden grid of another window does not take the query over until it is shown.
    QWidget other;
    auto* list = new TFGrid(&other);
    setUp(*list);
    list->setModel(&q());
    q().reopen();
    EXPECT_EQ(q().rowCount(), 100);
    other.show();
    EXPECT_TRUE(q().rowFilter().isEmpty());
    EXPECT_EQ(list->rowCount(), 300);
    // The first grid's own filter is still its own, and given again when it is shown again.
    EXPECT_TRUE(grid->filter() == byClass);
    window.hide();
    window.show();
    EXPECT_EQ(grid->rowCount(), 100);
}

TEST_F(GridQueryTest, AHiddenPageRunsItsStatementWhenShown)
{
    QWidget page;
    auto* grid = new TFGrid(&page);
    setUp(*grid);
    grid->setModel(&q());
    grid->setOpenOnShow(true);
    q().setQuerySql(Statement);
    EXPECT_FALSE(q().isActive());

    page.show();
    EXPECT_TRUE(q().isActive());
    EXPECT_EQ(grid->rowCount(), 600);

    // Shown again with nothing written since: not read again.
    QSignalSpy resets(&q(), &QAbstractItemModel::modelReset);
    page.hide();
    page.show();
    EXPECT_EQ(resets.count(), 0);

    // Shown after a write: read again.
    page.hide();
    db().execSql("insert into t_rows (id,name,cls,amount) values (601,'n601','100',1)");
    page.show();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(grid->rowCount(), 601);
}

// A print reads the shown fields of every row in one statement: the same rows in the same
// order as the grid reads them one by one, under the filter and the order, and the rows
// the grid holds from before a write stay what it shows.
TEST_F(GridQueryTest, APrintReadsTheRowsAsTheGridShowsThem)
{
    TFGrid grid;
    setUp(grid);
    grid.setModel(&q());
    q().open();
    const QList<GridTable::Column> columns = {{"cls", "类别", ColumnKind::Text, {}},
                                              {"name", "名称", ColumnKind::Text, {}},
                                              {"amount", "金额", ColumnKind::Number, {}}};
    const auto rowByRow = [&] {
        QList<QVariantList> out;
        for (int row : grid.shownRows())
            out << QVariantList{grid.value(row, "cls"), grid.value(row, "name"), grid.value(row, "amount")};
        return out;
    };
    const auto expectSame = [&](int rows) {
        const QList<QVariantList> printed = grid.shownValues(columns);
        ASSERT_EQ(printed.size(), rows);
        const QList<QVariantList> shown = rowByRow();
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns.size(); ++c) {
                EXPECT_EQ(printed.at(r).at(c), shown.at(r).at(c)) << r << " " << c;
                EXPECT_EQ(printed.at(r).at(c).typeId(), shown.at(r).at(c).typeId()) << r << " " << c;
            }
        }
    };
    ASSERT_TRUE(q().allRowValues({"cls", "name", "amount"}).has_value());
    expectSame(600);

    grid.setFilter(GridFilter::anyContains({"name"}, "n5"));
    grid.view()->model()->sort(q().fieldIndex("cls"), Qt::DescendingOrder);
    expectSame(111);
    EXPECT_EQ(grid.shownValues(columns).first().at(1).toString(), "n5"); // "102" first, then by id
    grid.view()->model()->sort(q().fieldIndex("amount"), Qt::AscendingOrder);
    expectSame(111);

    // A field the statement lacks, or names twice, is read row by row.
    EXPECT_FALSE(q().allRowValues({"name", "nothing"}).has_value());
    SharedQuery& twice = program().dataModule().query("Q_GridTwice", "select id, name, name from t_rows");
    twice.open();
    EXPECT_FALSE(twice.allRowValues({"name"}).has_value());
    EXPECT_TRUE(twice.allRowValues({"id"}).has_value());

    // Written since the rows were read: the grid's rows as it holds them.
    const QString before = grid.shownValues(columns).first().at(1).toString();
    db().execSql("update t_rows set name='changed'");
    EXPECT_FALSE(q().allRowValues({"name"}).has_value());
    EXPECT_EQ(grid.shownValues(columns).first().at(1).toString(), before);
}
