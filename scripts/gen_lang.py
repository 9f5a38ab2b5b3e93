#!/usr/bin/env python3
"""Writes the terminal's three language files from the one table below.

Each file is assets/lang/<name>: lines "KEY<TAB>text" joined by CR LF, in the code page the
terminal reads it with (English windows-1252, simplified Chinese GBK, traditional Chinese Big5).
Edit the table and run this script; the .dat files are its output and are committed with it.
A text that its code page cannot hold stops the script, naming the key.
"""

import pathlib
import re
import sys

# (key, English, simplified Chinese, traditional Chinese)
WORDS = [
    # Deal window, order window and the shared window buttons
    ("A040", "Client", "客户", "客戶"),
    ("A041", "Lots", "手数", "手數"),
    ("A043", "Request", "询价", "詢價"),
    ("A044", "Cancel", "取消", "取消"),
    ("A045", "Close", "关闭", "關閉"),
    ("A047", "Contract", "合约", "合約"),
    ("A048", "Order Type", "订单类型", "訂單類型"),
    ("A049", "Buy/Sell", "买/卖", "買/賣"),
    ("A050", "Day Order", "当日有效", "當日有效"),
    ("A051", "Good Till Friday", "周五前有效", "週五前有效"),
    ("A052", "Good Till Cancelled", "取消前有效", "取消前有效"),
    ("A053", "Lock", "锁仓", "鎖倉"),
    ("A054", "Rate", "价格", "價格"),
    ("A055", "OK", "确定", "確定"),
    ("A115", "OCO Stop Rate", "二择一止损价", "二擇一止蝕價"),
    ("A116", "Limit", "限价", "限價"),
    ("A117", "Stop", "止损", "止蝕"),
    ("A118", "OCO", "二择一", "二擇一"),
    ("A171", "Live quote: deal now", "实时报价，请交易", "即時報價，請交易"),
    ("A172", "Quote expired", "报价已过期", "報價已過期"),
    ("A173", "s", "秒", "秒"),
    ("A193", "Lock Trade", "锁仓交易", "鎖倉交易"),
    # Main window: the status bar's line and the connection picture's tip (several are joined with
    # the server's address or the user after a space), the rate menu, the message boxes' button
    ("B001", "Not connected", "未连接", "未連線"),
    ("B002", "Connecting to", "正在连接", "正在連線"),
    ("B003", "Logged on as", "已登录用户", "已登入用戶"),
    ("B004", "Connection lost, reconnecting", "连接中断，正在重新连接", "連線中斷，正在重新連線"),
    ("B005", "Connected", "已连接", "已連線"),
    ("B006", "Disconnected", "已断开连接", "已中斷連線"),
    ("B007", "Rate", "报价", "報價"),
    ("B008", "OK", "确定", "確定"),
    # Client enquiry window
    ("C062", "Client Enquiry", "客户查询", "客戶查詢"),
    ("C063", "Client Portfolio", "客户账户概览", "客戶賬戶概覽"),
    ("C064", "Loading", "正在载入", "正在載入"),
    ("C065", "Account No.", "账户号码", "賬戶號碼"),
    ("C066", "Refresh", "刷新", "更新"),
    ("C067", "General", "概要", "概要"),
    ("C068", "Client Name", "客户名称", "客戶名稱"),
    ("C069", "ID No.", "证件号码", "證件號碼"),
    ("C070", "Currency", "货币", "貨幣"),
    ("C071", "A/C Balance", "账户余额", "賬戶結餘"),
    ("C072", "Floating P/L", "浮动盈亏", "浮動盈虧"),
    ("C073", "Equity", "净值", "淨值"),
    ("C074", "Initial Margin", "初始保证金", "初始保證金"),
    ("C075", "Free Margin", "可用保证金", "可用保證金"),
    ("C076", "Home Tel.", "住宅电话", "住宅電話"),
    ("C077", "Collateral", "抵押品", "抵押品"),
    ("C079", "Post-dated Amount", "期票金额", "期票金額"),
    ("C080", "Maintenance Margin", "维持保证金", "維持保證金"),
    ("C081", "Available Fund", "可用资金", "可用資金"),
    ("C082", "Day Trade Records", "当日交易记录", "當日交易記錄"),
    ("C083", "Summary", "汇总", "彙總"),
    ("C084", "Detail", "明细", "明細"),
    ("C085", "B/O Ref.", "后台编号", "後台編號"),
    ("C086", "Buy", "买入", "買入"),
    ("C087", "Sell", "卖出", "賣出"),
    ("C088", "Rate", "价格", "價格"),
    ("C089", "Daily Liquidation Info", "当日平仓资料", "當日平倉資料"),
    ("C090", "Rate", "价格", "價格"),
    ("C091", "Reval. Rate", "重估价", "重估價"),
    ("C092", "P/L", "盈亏", "盈虧"),
    ("C093", "Outstanding Position", "未平仓头寸", "未平倉合約"),
    ("C094", "Reval. Rate", "重估价", "重估價"),
    ("C095", "P/L", "盈亏", "盈虧"),
    ("C096", "Date", "日期", "日期"),
    ("C097", "In / Out", "存入/提取", "存入/提取"),
    ("C098", "Entry Date", "录入日期", "輸入日期"),
    ("C099", "B/O Ref.", "后台编号", "後台編號"),
    ("C100", "Cheque No.", "支票号码", "支票號碼"),
    ("C101", "Amount", "金额", "金額"),
    ("C102", "CCY Balance", "货币结余", "貨幣結餘"),
    ("C185", "Liquidate All", "全部平仓", "全部平倉"),
    ("C196", "Exposure", "风险敞口", "風險敞口"),
    # Row titles of the currency balance grid, in row order
    ("C197", "Opening", "期初结余", "期初結餘"),
    ("C198", "Deposit", "存款", "存款"),
    ("C199", "Exch. Levy", "交易征费", "交易徵費"),
    ("C200", "Interest", "利息", "利息"),
    ("C201", "Commission", "佣金", "佣金"),
    ("C202", "Realized P/L", "已实现盈亏", "已實現盈虧"),
    ("C203", "Closing", "期末结余", "期末結餘"),
    ("C204", "Forward P/L", "远期盈亏", "遠期盈虧"),
    ("C205", "Floating P/L", "浮动盈亏", "浮動盈虧"),
    ("C206", "Equity", "净值", "淨值"),
    ("C207", "Initial Margin", "初始保证金", "初始保證金"),
    ("C208", "Maint. Margin", "维持保证金", "維持保證金"),
    ("C209", "Margin Status", "保证金状况", "保證金狀況"),
    # Order window (advice side, lots limit of an order on a position) and the cancel confirmation
    ("D001", "(Ask)", "(卖出价)", "(賣出價)"),
    ("D002", "(Bid)", "(买入价)", "(買入價)"),
    ("D003", "Please Enter Lots <=", "请输入手数 <=", "請輸入手數 <="),
    ("D004", "Confirm Add Order", "订单确认", "訂單確認"),
    ("D005", "OK", "确定", "確定"),
    ("D006", "Cancal", "取消", "取消"),
    # Open position window; its header words must differ from each other
    ("E034", "Close by Order", "订单平仓", "訂單平倉"),
    ("E035", "Close by Deal", "即时平仓", "即時平倉"),
    ("E036", "Ref. No.", "参考编号", "參考編號"),
    ("E037", "Current Rate", "现价", "現價"),
    ("E038", "Floating P/L", "浮动盈亏", "浮動盈虧"),
    ("E194", "Order", "下单", "下單"),
    ("E195", "Deal", "交易", "交易"),
    # Menus and window captions
    ("G102", "Connect", "连接", "連線"),
    ("G103", "Rate Price", "即时价格", "即時價格"),
    ("G104", "View", "查看", "檢視"),
    ("G105", "View Active Trades", "查看有效交易", "檢視有效交易"),
    ("G106", "View Inactive Trades", "查看历史交易", "檢視歷史交易"),
    ("G107", "View Active Orders", "查看有效订单", "檢視有效訂單"),
    ("G108", "View Inactive Orders", "查看历史订单", "檢視歷史訂單"),
    ("G109", "View Open Positions", "查看持仓", "檢視持倉"),
    ("G110", "Add New Order", "新增订单", "新增訂單"),
    ("G112", "Trade Request", "交易请求", "交易請求"),
    ("G113", "Login", "登录", "登入"),
    ("G172", "Change Password", "修改密码", "更改密碼"),
    ("G180", "Position Change Notice", "持仓变动通知", "持倉變動通知"),
    ("G186", "Liquidation", "平仓", "平倉"),
    ("G187", "Open Position", "持仓", "持倉"),
    ("G188", "Multiple Positions", "多笔持仓", "多筆持倉"),
    ("G190", "Disconnect", "断开连接", "中斷連線"),
    ("H185", "News", "新闻", "新聞"),
    ("H186", "Refresh Floating P/L", "刷新浮动盈亏", "更新浮動盈虧"),
    ("H187", "Loading...", "正在载入...", "正在載入..."),
    ("H188", "Chart", "图表", "圖表"),
    # News window tool bar
    ("N001", "Back", "后退", "上一頁"),
    ("N002", "Forward", "前进", "下一頁"),
    ("N003", "Stop", "停止", "停止"),
    ("N004", "Refresh", "刷新", "更新"),
    # Inactive trade and order search
    ("I059", "Start Date", "开始日期", "開始日期"),
    ("I060", "End Date", "结束日期", "結束日期"),
    ("I061", "Search", "查询", "查詢"),
    # Log-on dialog, link dialog and the log-on's messages
    ("L001", "Log on", "登录", "登入"),
    ("L002", "User Name", "用户名", "用戶名稱"),
    ("L003", "Password", "密码", "密碼"),
    ("L004", "Language", "语言", "語言"),
    ("L005", "Link...", "连接设置...", "連線設定..."),
    ("L006", "OK", "确定", "確定"),
    ("L007", "Cancel", "取消", "取消"),
    ("L008", "Forex DEMO Platform", "外汇模拟交易平台", "外匯模擬交易平台"),
    ("L009", "Link Configuration", "连接设置", "連線設定"),
    ("L010", "IP Configuration", "IP设置", "IP設定"),
    ("L011", "Host:", "主机：", "主機："),
    ("L012", "Port:", "端口：", "連接埠："),
    ("L013", "Proxy:", "代理：", "代理："),
    ("L014", "Connect thru Proxy:", "通过代理连接：", "透過代理連線："),
    ("L015", "Port number is invalid!", "端口号无效！", "連接埠號碼無效！"),
    ("L016", "Logon Failed", "登录失败", "登入失敗"),
    ("L017", "Server cannot be connected right now, please try again later.", "暂时无法连接服务器，请稍后再试。",
     "暫時無法連線至伺服器，請稍後再試。"),
    ("L018", "Relogin Fail", "重新登录失败", "重新登入失敗"),
    ("L019", "The Network is unstable, please check the connection.", "网络不稳定，请检查连接。",
     "網絡不穩定，請檢查連線。"),
    ("L020", "Network has problem, please hit Disconnect in menu bar and Login again.",
     "网络出现问题，请点击菜单栏的“断开连接”后重新登录。", "網絡出現問題，請按選單列的「中斷連線」後重新登入。"),
    ("L021", "Note: You are now connecting to the Osmeria DEMO site !", "注意：您现在连接的是 Osmeria 模拟交易网站！",
     "注意：您現在連線的是 Osmeria 模擬交易網站！"),
    ("L022", "Logon Failed: the server did not accept this user name and password. Please type the password again.",
     "登录失败：服务器不接受此用户名和密码，请重新输入密码。", "登入失敗：伺服器不接受此用戶名稱和密碼，請重新輸入密碼。"),
    # Messages; several are joined with a number or a server text after a space
    ("M119", "Program is loading", "程序正在载入", "程式正在載入"),
    ("M120", "This order cannot be cancelled.", "此订单不能取消。", "此訂單不能取消。"),
    ("M121", "Order No.:", "订单编号：", "訂單編號："),
    ("M122", "Status:", "状态：", "狀態："),
    ("M123", "Order", "订单", "訂單"),
    ("M124", "Trade", "交易", "交易"),
    ("M125", "Successful", "成功", "成功"),
    ("M126", "Failed", "失败", "失敗"),
    ("M127", "Server Message", "服务器信息", "伺服器訊息"),
    ("M128", "Cancel", "取消", "取消"),
    ("M129", "result:", "结果：", "結果："),
    ("M130", "Remark:", "备注：", "備註："),
    ("M131", "New trade no.", "新交易单", "新交易單"),
    ("M132", "received", "已收到", "已收到"),
    ("M133", "Status:", "状态：", "狀態："),
    ("M134", "Trade No.:", "交易编号：", "交易編號："),
    ("M135", "Order No.:", "订单编号：", "訂單編號："),
    ("M136", "New order no.", "新订单", "新訂單"),
    ("M137", "Cancel order no.", "取消订单", "取消訂單"),
    ("M138", "Are you sure?", "确定要取消吗？", "確定要取消嗎？"),
    ("M139", "Connection error. Please check your network.", "连接出错，请检查网络。", "連線出錯，請檢查網絡。"),
    ("M140", "Connection aborted:", "连接已中断：", "連線已中斷："),
    ("M141", "Connection reset by the server:", "连接被服务器重置：", "連線被伺服器重設："),
    ("M142", "Reconnecting, attempt", "正在重新连接：", "正在重新連線："),
    ("M143", "Trade request accepted.", "交易请求已接受。", "交易請求已接受。"),
    ("M144", "Trade request rejected:", "交易请求被拒绝：", "交易請求被拒絕："),
    ("M145", "Order accepted.", "订单已接受。", "訂單已接受。"),
    ("M146", "Order rejected:", "订单被拒绝：", "訂單被拒絕："),
    ("M147", "Reconnected to the server.", "已重新连接服务器。", "已重新連線至伺服器。"),
    ("M169", "Please enter valid lots.", "请输入有效手数。", "請輸入有效手數。"),
    ("M170", "Invalid input, please check.", "输入无效，请检查。", "輸入無效，請檢查。"),
    ("M176", "The new passwords do not match.", "两次输入的新密码不一致。", "兩次輸入的新密碼不一致。"),
    ("M177", "The new password cannot be used to log on: use only characters of this language, at most 10 bytes, no space at either end.",
     "新密码无法用于登录：只能使用本语言的字符，不超过10个字节，首尾不能有空格。",
     "新密碼無法用於登入：只能使用本語言的字元，不超過10個位元組，首尾不能有空格。"),
    ("M178", "Order #", "订单#", "訂單#"),
    ("M179", "has changed your position.", "已变更您的持仓。", "已變更您的持倉。"),
    # Why a deal does not go; M182 and M183 are followed by the position's reference or the contract
    ("M180", "There is no price to deal on. Please request a new quote.", "没有可成交的价格，请重新询价。", "沒有可成交的價格，請重新詢價。"),
    ("M181", "This contract cannot be dealt: its type gives no buy or sell side.", "此合约无法交易：其类型没有买卖方向。", "此合約無法交易：其類型沒有買賣方向。"),
    ("M182", "This position is no longer held:", "此持仓已不存在：", "此持倉已不存在："),
    ("M183", "This contract cannot be dealt, its details have not arrived:", "此合约无法交易，尚未收到合约资料：", "此合約無法交易，尚未收到合約資料："),
    # Price window headers and password window
    ("P031", "Bid", "买入价", "買入價"),
    ("P032", "Ask", "卖出价", "賣出價"),
    ("P033", "Update Time", "更新时间", "更新時間"),
    ("P173", "Old Password", "旧密码", "舊密碼"),
    ("P174", "New Password", "新密码", "新密碼"),
    ("P175", "Confirm Password", "确认新密码", "確認新密碼"),
    ("P177", "Passwords have 1 to 6 characters.", "密码长度为1至6个字符。", "密碼長度為1至6個字元。"),
    ("P182", "High", "最高", "最高"),
    ("P183", "Low", "最低", "最低"),
    ("P184", "Closing", "收盘价", "收市價"),
    # Rate monitor list and rate tiles; a page is named by the word and its number after a space
    ("Q001", "Rate Monitor List", "报价监视列表", "報價監視列表"),
    ("Q002", "Hide", "隐藏", "隱藏"),
    ("Q003", "Hidden", "隐藏页", "隱藏頁"),
    ("Q004", "Page", "页面", "頁面"),
    ("Q005", "Lots", "手数", "手數"),
    ("Q006", "Sell", "卖出", "賣出"),
    ("Q007", "Buy", "买入", "買入"),
    ("Q008", "High", "最高", "最高"),
    ("Q009", "Low", "最低", "最低"),
    # Order grid headers
    ("R013", "Order No.", "订单编号", "訂單編號"),
    ("R014", "Order Type", "订单类型", "訂單類型"),
    ("R015", "Order Time", "下单时间", "下單時間"),
    ("R016", "Status", "状态", "狀態"),
    ("R019", "Expiry Type", "有效期", "有效期"),
    ("R020", "Expiry Time", "到期时间", "到期時間"),
    ("R021", "Position Ref.", "持仓编号", "持倉編號"),
    ("R022", "Ref. Rate", "参考价", "參考價"),
    ("R023", "Accepted By", "接受人", "接受人"),
    ("R024", "Price Hit Time", "触价时间", "觸價時間"),
    ("R025", "Created By", "创建人", "建立人"),
    ("R026", "Exec. Rate", "成交价", "成交價"),
    ("R027", "Last Modified", "最后修改时间", "最後修改時間"),
    ("R028", "Modified By", "修改人", "修改人"),
    ("R191", "OCO Order No.", "二择一订单", "二擇一訂單"),
    ("R192", "Lock", "锁仓", "鎖倉"),
    # Status and code words of orders and trades
    ("S148", "Pending", "待处理", "待處理"),
    ("S149", "Accepted", "已接受", "已接受"),
    ("S150", "Cancelled", "已取消", "已取消"),
    ("S151", "Expired", "已过期", "已過期"),
    ("S152", "Rejected", "已拒绝", "已拒絕"),
    ("S153", "Placed", "已挂单", "已掛單"),
    ("S154", "Waiting", "等待中", "等待中"),
    ("S155", "Executed", "已成交", "已成交"),
    ("S156", "Approving", "审批中", "審批中"),
    ("S157", "Pending", "待处理", "待處理"),
    ("S158", "Rejected", "已拒绝", "已拒絕"),
    ("S159", "Limit", "限价", "限價"),
    ("S160", "Stop", "止损", "止蝕"),
    ("S161", "Day", "当日有效", "當日有效"),
    ("S162", "Till Friday", "周五前有效", "週五前有效"),
    ("S163", "Till Cancelled", "取消前有效", "取消前有效"),
    ("S164", "Accepted Order", "订单成交", "訂單成交"),
    ("S165", "Trader Entered", "交易员录入", "交易員輸入"),
    ("S166", "Direct Dealing", "直接交易", "直接交易"),
    ("S167", "Yes", "是", "是"),
    ("S168", "No", "否", "否"),
    # Trade grid headers, shared by the other lists
    ("T001", "Trade No.", "交易编号", "交易編號"),
    ("T002", "Contract", "合约", "合約"),
    ("T003", "Buy", "买入", "買入"),
    ("T004", "Sell", "卖出", "賣出"),
    ("T005", "Lots", "手数", "手數"),
    ("T006", "Exec. Lots", "已成交手数", "已成交手數"),
    ("T007", "Entry Time", "录入时间", "輸入時間"),
    ("T008", "Status", "状态", "狀態"),
    ("T009", "Trade Type", "交易类型", "交易類型"),
    ("T010", "Trade Date", "交易日期", "交易日期"),
    ("T011", "Value Date", "起息日", "起息日"),
    ("T012", "Related Order", "相关订单", "相關訂單"),
    # Journal, account bar, table commands, window layout, contract details and tick chart
    ("K001", "Journal", "日志", "日誌"),
    ("K002", "Time", "时间", "時間"),
    ("K003", "Kind", "类别", "類別"),
    ("K004", "Text", "内容", "內容"),
    ("K005", "Message", "信息", "訊息"),
    ("K006", "Message Box", "提示框", "提示框"),
    ("K007", "Error", "错误", "錯誤"),
    ("K008", "Copy", "复制", "複製"),
    ("K009", "Export to CSV...", "导出为CSV...", "匯出為CSV..."),
    ("K010", "CSV files (*.csv)", "CSV文件 (*.csv)", "CSV檔案 (*.csv)"),
    ("K011", "The file could not be written:", "无法写入文件：", "無法寫入檔案："),
    ("K012", "Restore Default Layout", "恢复默认布局", "還原預設版面"),
    ("K013", "Connected", "已连接", "已連線"),
    ("K014", "Not connected", "未连接", "未連線"),
    ("K015", "Connecting", "正在连接", "正在連線"),
    ("K016", "Reconnecting", "正在重新连接", "正在重新連線"),
    ("K017", "Heart-beat", "心跳", "心跳"),
    ("K018", "ms", "毫秒", "毫秒"),
    ("K019", "Contract Details", "合约详情", "合約詳情"),
    ("K020", "Tick Chart", "分笔走势图", "分筆走勢圖"),
    ("K021", "Item", "项目", "項目"),
    ("K022", "Value", "数值", "數值"),
    ("K023", "Contract", "合约代码", "合約代碼"),
    ("K024", "Back-office Code", "后台代码", "後台代碼"),
    ("K025", "Currency 1", "货币一", "貨幣一"),
    ("K026", "Currency 2", "货币二", "貨幣二"),
    ("K027", "Trading Currency Code", "交易货币代码", "交易貨幣代碼"),
    ("K028", "Contract Size", "合约单位", "合約單位"),
    ("K029", "Decimal Places", "小数位数", "小數位數"),
    ("K030", "Short-cut Key", "快捷键", "快捷鍵"),
    ("K031", "Min. Order Distance (pips)", "最小下单距离（点）", "最小下單距離（點）"),
    ("K032", "Max. Order Distance (pips)", "最大下单距离（点）", "最大下單距離（點）"),
    ("K033", "Rate Notation Code", "报价标记代码", "報價標記代碼"),
    ("K034", "Quoting Type", "报价类型", "報價類型"),
    ("K035", "P/L Conversion Contract", "盈亏换算合约", "盈虧換算合約"),
    ("K036", "P/L Conversion Quote Method", "盈亏换算报价方式", "盈虧換算報價方式"),
    ("K037", "Status", "状态", "狀態"),
    ("K038", "Active", "正常交易", "正常交易"),
    ("K039", "Suspended", "暂停交易", "暫停交易"),
    ("K040", "System Parameters", "系统参数", "系統參數"),
    ("K041", "Type 1 (notation code is the trading currency)", "类型1（报价标记与交易货币相同）",
     "類型1（報價標記與交易貨幣相同）"),
    ("K042", "Type 2 (notation code differs)", "类型2（报价标记与交易货币不同）", "類型2（報價標記與交易貨幣不同）"),
    ("K043", "Price Decimal Places", "价格小数位数", "價格小數位數"),
    ("K044", "Last Price Time", "最后报价时间", "最後報價時間"),
]

LANGUAGES = [
    # (file name, column of WORDS, code page)
    ("DefinEng.dat", 1, "cp1252"),
    ("DefinChi.dat", 2, "gbk"),
    ("DefinTB.dat", 3, "big5"),
]

KEY_FORM = re.compile(r"^[A-Z][0-9]{3}$")


def check_table():
    keys = [row[0] for row in WORDS]
    duplicates = sorted({k for k in keys if keys.count(k) > 1})
    if duplicates:
        sys.exit(f"duplicate keys: {', '.join(duplicates)}")
    for row in WORDS:
        key = row[0]
        if not KEY_FORM.match(key):
            sys.exit(f"malformed key: {key!r}")
        for text in row[1:]:
            # A TAB or line break would split the line; outer spaces would be trimmed away on load.
            if not text or text != text.strip() or any(c in text for c in "\t\r\n"):
                sys.exit(f"{key}: text {text!r} cannot be stored as one line")


def encode(text, codec, key, name):
    try:
        data = text.encode(codec)
    except UnicodeEncodeError as err:
        sys.exit(f"{name}: {key}: {text!r} has no form in {codec} ({err.reason})")
    # Big5 has characters that only some decoders accept; a round trip proves the bytes are plain.
    if data.decode(codec) != text:
        sys.exit(f"{name}: {key}: {text!r} does not survive {codec}")
    return data


def main():
    check_table()
    out_dir = pathlib.Path(__file__).resolve().parent.parent / "assets" / "lang"
    out_dir.mkdir(parents=True, exist_ok=True)
    rows = sorted(WORDS)
    for name, column, codec in LANGUAGES:
        lines = [encode(row[0], "ascii", row[0], name) + b"\t" + encode(row[column], codec, row[0], name)
                 for row in rows]
        (out_dir / name).write_bytes(b"\r\n".join(lines) + b"\r\n")
        print(f"{name}: {len(lines)} keys, {codec}")


if __name__ == "__main__":
    main()
