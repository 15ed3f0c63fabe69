/*
 * Pairs the names of constants with the texts they stand for, in separate tables for commands and
 * keys or in one table for both. The first text of a pair is the name a script reads, the second
 * the value it gets, which has to match the receiving side letter for letter. The compiler checks
 * neither. The same name can have different texts in two tables, so an entry copied from one
 * channel to another needs its text looked at again. The tables are constants at namespace scope,
 * so each source file that includes them would get its own copies.
 */
#pragma once

// The names under which scripts read the channels' apis and keys. For types.cpp alone.

#include "sdk/core/describe.h"

namespace quorlen {

// clang-format off
const NamedTexts kAggregatorCommands{
    {"INIT", "InitSDK"}, {"LOGIN", "Login"}, {"LOGOUT", "Logout"}, {"SWITCHACCOUNT", "SwitchAccount"},
    {"UNINIT", "ExitSDK"}, {"PAY", "Pay"}};

// The adapter in aggregator_adapter.cpp reads its arguments by these texts: SERVER_ID gives
// "serverID", which `PayingRole` looks up for payments and reports alike. "gameRolePower" is read
// for reports only, and the goods and order entries for `Pay` only. A text changed here has to
// change there as well. Some names say more than their text, such as GOODS_AMOUNT for "amount".
const NamedTexts kAggregatorParams{
    {"GAMEROLE_ID", "gameRoleID"}, {"GAMEROLE_LEVEL", "gameRoleLevel"}, {"GAMEROLE_NAME", "gameRoleName"},
    {"SERVER_ID", "serverID"}, {"SERVER_NAME", "serverName"}, {"VIP_LEVEL", "vipLevel"},
    {"ROLECREATE_TIME", "roleCreateTime"}, {"GAMEROLE_POWER", "gameRolePower"},
    {"GAMEROLE_BALANCE", "gameRoleBalance"}, {"PARTY_NAME", "partyName"}, {"GOODS_ID", "goodsID"},
    {"GOODS_NAME", "goodsName"}, {"GOODS_AMOUNT", "amount"}, {"GOODS_COUNT", "count"}, {"CP_ORDERID", "cpOrderID"},
    {"EXTRAS_PARAMS", "extrasParams"}, {"PRICE", "price"}, {"QUANTIFIER", "quantifier"}, {"GOODS_DESC", "goodsDesc"}};

// The entries of a callback's result. After a login or a change of account the adapter fills
// "result", "token" and "uid"; after a failure it fills "result" and "error".
const NamedTexts kAggregatorResults{
    {"RESULT", "result"}, {"ERROR", "error"}, {"TOKEN", "token"}, {"TIME", "time"}, {"VSIGN", "vsing"}, {"UID", "uid"}};

// These texts begin with a capital, except "gameUserId". SERVER_ID is "ServerId" here but
// "serverID" in `kAggregatorParams`, so arguments built for one do not fit the other.
const NamedTexts kDouYinParams{
    {"ORDER_ID", "OrderId"}, {"AMOUNT_INCENT", "AmountInCent"}, {"PRODUCT_ID", "ProductId"},
    {"PRODUCT_NAME", "ProductName"}, {"PRODUCT_DESC", "ProductDesc"}, {"SDK_PARAMS", "SdkParams"},
    {"GAME_USERID", "gameUserId"}, {"ROLE_ID", "RoleId"}, {"ROLE_NAME", "RoleName"}, {"ROLE_LEVEL", "RoleLevel"},
    {"SERVER_ID", "ServerId"}, {"SERVER_NAME", "ServerName"}};

// The texts are the names in camel case, PRODUCT_ID giving "productId", with one exception:
// EVENT_TYPE gives "type".
const NamedTexts kUlvaneKeys{
    {"EXT_INFO", "extInfo"}, {"PRODUCT_ID", "productId"}, {"PRODUCT_NAME", "productName"},
    {"PRODUCT_DESC", "productDesc"}, {"PRODUCT_COUNT", "productCount"}, {"PRODUCT_PRICE", "productPrice"},
    {"CURRENCY_NAME", "currencyName"}, {"EXCHANGE_RATE", "exchangeRate"}, {"ROLE_ID", "roleId"},
    {"ROLE_NAME", "roleName"}, {"SERVER_ID", "serverId"}, {"SERVER_NAME", "serverName"}, {"EVENT_TYPE", "type"},
    {"ROLE_LEVEL", "roleLevel"}, {"BALANCE", "balance"}, {"PARTY_ID", "partyId"}, {"PARTY_NAME", "partyName"},
    {"VIP_LEVEL", "vipLevel"}, {"ROLE_POWER", "rolePower"}, {"REINCARNATION", "reincarnation"},
    {"PROFESSION", "profession"}};

// Three texts are shorter than their names: EVENT_TYPE gives "type", ROLE_CREATE_TIME "createTime"
// and ROLE_UPDATE_TIME "updateTime". A script that derives the text from the name would miss
// these.
const NamedTexts kYelmarKeys{
    {"EXIT", "exit"}, {"PRODUCT_ID", "productId"}, {"PRODUCT_NAME", "productName"}, {"PRODUCT_DESC", "productDesc"},
    {"PRODUCT_PRICE", "productPrice"}, {"PRODUCT_COUNT", "productCount"}, {"COIN_NUM", "coinNum"}, {"RATIO", "ratio"},
    {"CURRENCY_NAME", "currencyName"}, {"SERVER_ID", "serverId"}, {"SERVER_NAME", "serverName"}, {"ROLE_ID", "roleId"},
    {"ROLE_NAME", "roleName"}, {"ROLE_LEVEL", "roleLevel"}, {"VIP_LEVEL", "vipLevel"},
    {"ORDER_ADD_TIME", "orderAddTime"}, {"CALL_BACK", "callBack"}, {"PAY_NOTIFY_URL", "payNotifyUrl"},
    {"EXT_INFO", "extInfo"}, {"EVENT_TYPE", "type"}, {"ROLE_CREATE_TIME", "createTime"},
    {"ROLE_UPDATE_TIME", "updateTime"}, {"GENDER", "gender"}, {"OCCUPATION_ID", "occupationId"},
    {"OCCUPATION", "occupation"}, {"ROLE_POWER", "rolePower"}, {"PARTY_ID", "partyId"}, {"PARTY_NAME", "partyName"},
    {"PARTY_MASTER_ID", "partyMasterId"}, {"PARTY_MASTER_NAME", "partyMasterName"}};

// Names written as one word, such as APPID and CPORDERNUMBER, still have capitals inside their
// texts, "appId" and "cpOrderNumber". ROLE_REINCARNATION gives plain "reincarnation". SERVERKEY
// and PAYMENTKEY hold the names of entries, not the keys themselves.
const NamedTexts kMonvelKeys{
    {"EXIT", "exit"}, {"APPID", "appId"}, {"SERVERKEY", "serverKey"}, {"PAYMENTKEY", "paymentKey"},
    {"EVENT_TYPE", "type"}, {"SERVER_ID", "serverId"}, {"SERVER_NAME", "serverName"}, {"ROLE_ID", "roleId"},
    {"ROLE_NAME", "roleName"}, {"ROLE_LEVEL", "roleLevel"}, {"COIN_NUM", "coinNum"}, {"VIP_LEVEL", "vipLevel"},
    {"PARTY_NAME", "partyName"}, {"ROLE_REINCARNATION", "reincarnation"}, {"ROLE_POWER", "rolePower"},
    {"ROLE_CREATOR_TIME", "roleCreatorTime"}, {"OCCUPATION", "occupation"}, {"GENDER", "gender"},
    {"REQUESTTIME", "requestTime"}, {"ORDER_ADD_TIME", "orderAddTime"}, {"PRODUCT_ID", "productId"},
    {"PRODUCT_NAME", "productName"}, {"CPORDERNUMBER", "cpOrderNumber"}, {"PRODUCT_DESC", "productDesc"},
    {"PRODUCT_PRICE", "productPrice"}, {"EXT_INFO", "extInfo"}, {"SIGN_INFO", "signInfo"}};

// CURRENCY_NUM gives "balanceNum", while CURRENCY_ID and CURRENCY_NAME keep "currency" in their
// texts.
const NamedTexts kTazmirKeys{
    {"PLATFORMTYPE", "platfoemtype"}, {"EVENT_TYPE", "type"}, {"SERVER_ID", "serverId"}, {"SERVER_NAME", "serverName"},
    {"ROLE_ID", "roleId"}, {"ROLE_NAME", "roleName"}, {"PROFESSION_ID", "professionId"}, {"PROFESSION", "profession"},
    {"GENDER", "gender"}, {"ROLE_LEVEL", "roleLevel"}, {"ROLE_POWER", "rolePower"}, {"VIP_LEVEL", "vipLevel"},
    {"REINCARNATION", "reincarnation"}, {"CURRENCY_ID", "currencyId"}, {"CURRENCY_NAME", "currencyName"},
    {"CURRENCY_NUM", "balanceNum"}, {"EXT_INFO", "extInfo"}, {"PRODUCT_PRICE", "productPrice"},
    {"PRODUCT_ID", "productId"}, {"PRODUCT_DESC", "productDesc"}};

// The role's entries are "roleName" and "roleLevel" here, where the aggregator adapter reads
// "gameRoleName" and "gameRoleLevel"; arguments for one cannot be handed to the other.
const NamedTexts kPashtiSelfKeys{
    {"ACCOUNT", "account"}, {"SERVER_ID", "serverId"}, {"SERVER_NAME", "serverName"}, {"ROLE_ID", "roleId"},
    {"ROLE_NAME", "roleName"}, {"ROLE_LEVEL", "roleLevel"}, {"ROLE_POWER", "rolePower"}, {"EXT_INFO", "extInfo"},
    {"AMOUNT", "amount"}, {"PRODUCT_DESC", "productDesc"}, {"PRODUCT_Name", "productName"}};

// EVENT_TYPE gives "eventType" in this table, but "type" in the four other tables that have it.
const NamedTexts kYueNanKeys{
    {"EVENT_TYPE", "eventType"}, {"PRODUCT_ID", "productId"}, {"ORDER_ID", "orderId"}, {"ORDER_INFO", "orderInfo"},
    {"ORDER_PRICE", "orderPrice"}, {"SERVER_ID", "serverId"}, {"ROLE_ID", "roleId"}, {"EXT_INFO", "extInfo"}};

// The commands begin with a small letter, "login" against the aggregator's "Login". INIT and
// UNINIT give "initUCSDK" and "exitGameSDK", so a script shared between channels should go by the
// constants, not by the texts.
const NamedTexts kUCCommands{
    {"INIT", "initUCSDK"}, {"UNINIT", "exitGameSDK"}, {"LOGIN", "login"}, {"LOGOUT", "logout"}, {"PAY", "pay"},
    {"SHOW_PAGE", "showPage"}, {"CREATE_ORDER", "createOrder"}, {"PAY_USER_EXIT", "payUserExit"},
    {"EXECUTE", "execute"}};

// Six texts appear under two names each: ROLE_ID and STRING_ROLE_ID both give "roleId", and the
// role's name, level and creation time and the zone's id and name are doubled in the same way. A
// change to one of a pair belongs in the other too. The last two entries are no parameters but an
// object's name and a qualified Java class name, which has to follow the class if its package
// changes.
const NamedTexts kUCParams{
    {"RESULT", "result"}, {"ROLE_ID", "roleId"}, {"ROLE_NAME", "roleName"}, {"ROLE_LEVEL", "roleLevel"},
    {"ROLE_CTIME", "roleCTime"}, {"ZONE_ID", "zoneId"}, {"ZONE_NAME", "zoneName"}, {"GRADE", "grade"},
    {"CALLBACK_INFO", "callbackInfo"}, {"AMOUNT", "amount"}, {"SERVER_ID", "serverId"}, {"NOTIFY_URL", "notifyUrl"},
    {"CP_ORDER_ID", "cpOrderId"}, {"ACCOUNT_ID", "accountId"}, {"SIGN_TYPE", "signType"}, {"SIGN", "sign"},
    {"DEBUG_MODE", "debugMode"}, {"GAME_PARAMS", "gameParams"}, {"GAME_ID", "gameId"},
    {"ENABLE_PAY_HISTORY", "enablePayHistory"}, {"ENABLE_USER_CHARGE", "enableUserCharge"},
    {"ORIENTATION", "orientation"}, {"STRING_ROLE_ID", "roleId"}, {"STRING_ROLE_NAME", "roleName"},
    {"LONG_ROLE_LEVEL", "roleLevel"}, {"LONG_ROLE_CTIME", "roleCTime"}, {"STRING_ZONE_ID", "zoneId"},
    {"STRING_ZONE_NAME", "zoneName"}, {"ACTION", "action"}, {"BUSINESS", "business"}, {"SID", "sid"},
    {"MSG", "message"}, {"ORDER_INFO", "orderInfo"}, {"MESSAGE_OBJ_NAME", "UCGameSDK"},
    {"JAVA_CLASS", "com.varnholte.ucsdk.ASUCGameSDK"}};

// Besides the account and payment commands this table has three for reporting a role, which
// `kAggregatorCommands` lacks. In place of an UNINIT it has two for the exit dialog, one that asks
// whether there is one and one that shows it.
const NamedTexts kZevraCommands{
    {"INIT", "InitSDK"}, {"LOGIN", "Login"}, {"LOGOUT", "Logout"}, {"SEND_CREATE_ROLE", "SendCreateRole"},
    {"SEND_LOGIN_ROLE", "SendLoginRole"}, {"SEND_UP_LEVEL_ROLE", "SendUpLevelRole"}, {"PAY", "Pay"},
    {"REQUEST_PERMISSIONS", "RequestPermissions"}, {"HAS_EXIT_GAME_DIALOG", "HasExitGameDialog"},
    {"SHOW_EXIT_GAME_DIALOG", "ShowExitGameDialog"}};

// Levels are shortened in both the names and the texts: ROLE_LV gives "roleLv" and VIP_LV "vipLv",
// where other tables have "roleLevel" and "vipLevel". ROLECREATETIME has the same text as the
// aggregator's ROLECREATE_TIME, "roleCreateTime".
const NamedTexts kZevraParams{
    {"RESULT", "result"}, {"ERROR", "error"}, {"TIME", "time"}, {"VSIGN", "vsing"}, {"SERVER_ID", "serverId"},
    {"SERVER_NAME", "serverName"}, {"UID", "uid"}, {"ROLE_ID", "roleId"}, {"ROLE_NAME", "roleName"},
    {"ROLE_LV", "roleLv"}, {"VIP_LV", "vipLv"}, {"BALANCE", "balance"}, {"ROLECREATETIME", "roleCreateTime"},
    {"CURRENCY", "currency"}, {"GAMECNO", "gamecno"}, {"CHANNEL", "channel"}, {"EXTRA_DATA", "extraData"},
    {"PRODUCT_ID", "productId"}, {"POWER", "power"}, {"PERMS", "perms"}, {"PRODUCT_NAME", "productName"},
    {"AMOUNT", "amount"}};

// Commands and the keys of their data share this one table: "Login" and "Pay" stand beside
// "result" and "marketPid". INIT gives "Init", not the "InitSDK" of the aggregator. The capitals
// follow no single rule, with "userLevel" next to "accountlevel" and "IdpList" next to "idpState",
// so a text cannot be worked out from its name. Names that look alike are separate entries: LEVEL,
// USERLEVEL, ROLE_LEVEL and ACCOUNTLEVEL each have their own text.
const NamedTexts kHanGuoKeys{
    {"INIT", "Init"}, {"RESULT", "result"}, {"ERROR", "error"}, {"LOGIN", "Login"}, {"LOGINMSG", "LoginMsg"},
    {"LOGOUT", "Logout"}, {"DELETEACCOUNT", "DeleteAccount"}, {"PAY", "Pay"}, {"PAY_BYPASSINFO", "bypassInfo"},
    {"IDPBINDORBOTBIND", "idpBindOrNotBind"}, {"PROVIDER_TYPE", "providerType"}, {"ROLE_LEVEL", "gameRoleLevel"},
    {"ROLE_BALANCE", "gameRoleBalance"}, {"IDPLIST", "IdpList"}, {"IDPBINDPLAYERID", "idpBindPlayerId"},
    {"IDPSTATE", "idpState"}, {"SHOW_PROMOTION_TYPE", "showpromotionType"}, {"DISPLAYPOPUPS", "displayPopups"},
    {"DISPLAYPOPUPSInfo", "displayPopupsInfo"}, {"IsDISPLAYPOPUPS", "isDisplayPopups"}, {"CURSERVERID", "curServerId"},
    {"ISSHOWPROMOTION", "isShowPromotion"}, {"ISREADY", "isReady"}, {"PAY_MARKETPID", "marketPid"},
    {"PAY_IAPPAYLOAD", "iapPayload"}, {"ISAGREENOTICE", "isAgreeNotice"}, {"ISAGREENIGHT", "isAgreeNight"},
    {"GETREMOTEPUSH", "GetRemotePush"}, {"SETREMOTEPUSH", "SetRemotePush"}, {"REMOTEPUSHVAL", "RemotePushVal"},
    {"USERID", "userId"}, {"ACCOUNTLEVEL", "accountlevel"}, {"TUTORIAL", "tutorial"}, {"STAGECLEAR", "stageclear"},
    {"MODETYPENAME", "modeTypeName"}, {"CONTENTSTATUS", "contentStatus"}, {"USERLEVEL", "userLevel"},
    {"PLAYTIMESEC", "playTimeSec"}, {"ASSETNAME", "assetName"}, {"ACTIONNAME", "actionName"},
    {"AMOUNTPREV", "amountPrev"}, {"AMOUNTVAR", "amountVar"}, {"AMOUNTCURR", "amountCurr"},
    {"PRODUCTLOCATION", "productLocation"}, {"PRODUCTTYPE", "productType"}, {"CLICKTYPE", "clickType"},
    {"LEVELUPTYPE", "levelUpType"}, {"LEVELPREV", "levelPrev"}, {"LEVEL", "level"}, {"MATEID", "mateId"},
    {"MATEGRADE", "mateGrade"}, {"MATECHANGEFLAG", "mateChangeFlag"}, {"MATECHANGEAMOUNT", "mateChangeAmount"},
    {"CONTENTSKEY", "contentsKey"}, {"GETBADGEINFO", "getBadgeInfo"}, {"BADGEINFONUM", "badgeInfoNum"},
    {"FIREBASEANALYTICSKEY", "firebaseanalyticskey"}};
// clang-format on

}  // namespace quorlen
