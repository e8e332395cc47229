// The state machine of one CEA-608 channel (CC1-CC4, Text1-Text4): byte pairs and
// commands into two 15 x 32 screen memories, a cursor and a caption mode, with change
// notifications, statistics, debug views and on-air readers. Built to be derived from:
// every operation reaches the others through the virtual table.
#ifndef ZUKCC_KDR7CAPTIONDECODECHANNEL608_H
#define ZUKCC_KDR7CAPTIONDECODECHANNEL608_H

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "kdr7caption608changeinfo.h"
#include "kdr7caption608types.h"
#include "kdr7captionlogconfig.h"
#include "kdr7line21screencontent.h"
#include "system/refptr.h"
#include "system/zuklock.h"

// Odd parity: bit 7 set when bits 0-6 hold an even number of ones.
uint8_t Add608OddParity(uint8_t byte);
// True when both bytes carry odd parity; otherwise errorText names the bad byte(s).
bool Check608Parity(uint8_t byte1, uint8_t byte2, std::string& errorText);

enum _CaptionDecode608Stats {
  kParsedOK = 0,
  kParseFailed,
  kTabOffsetCmds,
  kCharacterSetCmds,
  kAttributeCmds,
  kMiscCmds,
  kPACCmds,
  kMidRowCmds,
  kSpecialChars,
  kPlainChars,
  kNumStats = 16
};

typedef void (*KDR7Caption608ChangeNotifier)(void* userData, const KDR7Caption608ChangeInfo& info);

class CKDR7CaptionDecodeChannel608;
typedef ZUKRefPtr<CKDR7CaptionDecodeChannel608> CKDR7CaptionDecodeChannel608Ptr;

class CKDR7CaptionDecodeChannel608 : public CKDR7CaptionLogConfig {
 public:
  static constexpr uint16_t kRows = 15;
  static constexpr uint16_t kColumns = 32;

  static bool Create(CKDR7CaptionDecodeChannel608Ptr& holder);
  CKDR7CaptionDecodeChannel608();
  ~CKDR7CaptionDecodeChannel608() override;

  // State and channel
  virtual void Reset();
  virtual bool SetChannel(KDR7Line21Channel channel);
  virtual bool IsTextChannel() const { return IsLine21TextChannel(mChannel); }
  virtual KDR7Line21CharacterSet GetCurrentCharacterSet() const { return mCharacterSet; }
  virtual KDR7Line21Channel GetCurrentChannel(uint8_t byte1, uint8_t byte2, KDR7Line21Field field);
  virtual bool Parse608Data(uint8_t byte1, uint8_t byte2, std::string& debugText);
  virtual uint16_t GetRow() const { return mRow; }
  virtual uint16_t GetColumn() const { return mColumn; }

  // On-air readers (displayed screen)
  virtual uint8_t GetOnAirCharacter(uint16_t row, uint16_t column, KDR7Line21Attributes& attributes);
  virtual std::string GetOnAirCharacter(uint16_t row, uint16_t column);
  virtual std::string GetOnAirCharacterWithAttributes(uint16_t row, uint16_t column, KDR7Line21Attributes& attributes);
  virtual uint16_t GetOnAirUTF16CharacterWithAttributes(uint16_t row, uint16_t column,
                                                        KDR7Line21Attributes& attributes);
  virtual KDR7Line21CharacterSet GetOnAirCharacterSet(uint16_t row, uint16_t column);
  virtual bool GetCharacterAttributes(uint16_t screen, uint16_t row, uint16_t column, KDR7Line21Attributes& out);
  virtual KDR7Line21ScreenContent& GetScreenContent(KDR7Line21ScreenContent& content, uint16_t screen);
  virtual bool SetScreenContent(const KDR7Line21CharRun& run, const std::string& utf8Text,
                                const KDR7Line21Attributes& attributes, uint16_t screen);

  // Text mode window
  virtual uint16_t GetTextModeDisplayRowCount() const { return mTextModeRowCount; }
  virtual bool SetTextModeDisplayRowCount(uint16_t count);
  virtual const KDR7Line21Attributes& GetTextModeDisplayAttributes() const { return mTextModeAttributes; }
  virtual void SetTextModeDisplayAttributes(const KDR7Line21Attributes& attributes);

  // Debug views, statistics, subscriber
  virtual std::string GetDebugPrintRow(uint16_t row, bool showCharacters = true);
  virtual std::string GetDebugPrintScreen(bool showCharacters = true);
  virtual void SetDebugRowsOfInterest(uint16_t first, uint16_t last, bool keep = false);
  virtual void SetDebugColumnsOfInterest(uint16_t first, uint16_t last, bool keep = false);
  virtual std::vector<uint32_t> GetStats() const;
  virtual bool SubscribeChangeNotification(KDR7Caption608ChangeNotifier callback, void* userData);
  virtual bool UnsubscribeChangeNotification(KDR7Caption608ChangeNotifier callback, void* userData);

  // Parsers
  virtual bool Parse608CharacterData(uint8_t byte1, uint8_t byte2, std::string& debugText);
  virtual bool Parse608TabOffsetCommand(uint8_t byte1, uint8_t byte2, std::string& debugText);
  virtual bool Parse608CharacterSetCommand(uint8_t byte1, uint8_t byte2, std::string& debugText);
  virtual bool Parse608AttributeCommand(uint8_t byte1, uint8_t byte2, std::string& debugText);
  virtual bool Parse608PACCommand(uint8_t byte1, uint8_t byte2, std::string& debugText);
  virtual bool Parse608MidRowCommand(uint8_t byte1, uint8_t byte2, std::string& debugText);
  virtual bool Parse608SpecialCharacter(uint8_t byte1, uint8_t byte2, std::string& debugText);
  virtual bool Parse608MiscCommand(uint8_t byte1, uint8_t byte2, std::string& debugText);

  // Command handlers
  virtual bool DoResumeCaptionLoading();
  virtual bool DoBackspace();
  virtual bool DoDeleteToEndOfRow();
  virtual bool DoRollUpCaption(uint16_t rows);
  virtual bool DoFlashOn();
  virtual bool DoResumeDirectCaptioning();
  virtual bool DoTextRestart();
  virtual bool DoResumeTextDisplay();
  virtual bool DoEraseDisplayedMemory();
  virtual bool DoCarriageReturn();
  virtual bool DoEraseNonDisplayedMemory();
  virtual bool DoEndOfCaption();

  // Cells, cursor, modes
  virtual bool SetScreenCharacter(uint16_t screen, uint16_t row, uint16_t column, uint32_t codePoint);
  virtual uint32_t GetScreenCharacter(uint16_t screen, uint16_t row, uint16_t column);
  virtual bool SetScreenAttributes(uint16_t screen, uint16_t row, uint16_t column, KDR7Line21Attributes attributes);
  virtual KDR7Line21Attributes GetScreenAttributes(uint16_t screen, uint16_t row, uint16_t column);
  virtual void SetAttributes(uint16_t row, uint16_t column, KDR7Line21Attributes attributes);
  virtual bool EraseScreen(uint16_t screen);
  virtual bool SetRow(uint16_t row);
  virtual bool IncrementRow(int delta = 1);
  virtual bool SetColumn(uint16_t column);
  virtual bool IncrementColumn(int delta = 1);
  virtual bool SetCaptionMode(KDR7Line21Mode mode);
  virtual KDR7Line21Mode GetCaptionMode() const { return mCaptionMode; }
  virtual uint16_t GetCurrentScreen() const { return mDisplayedScreen; }
  virtual bool SetCurrentScreen(uint16_t screen);
  virtual void MoveRollUpWindow(uint16_t newBaseRow);
  virtual void InsertCharacter(uint8_t byte1, uint8_t byte2, KDR7Line21Attributes attributes);
  virtual void InsertCharacter(uint8_t byte1, uint8_t byte2);
  virtual void InsertTextCharacter(uint8_t character);

  // Change notifications (called only for real changes, under the channel lock)
  virtual void Notify_ChannelChanged(KDR7Line21Channel oldChannel, KDR7Line21Channel newChannel) const;
  virtual void Notify_CurrentRowChanged(uint16_t oldRow, uint16_t newRow) const;
  virtual void Notify_CurrentColumnChanged(uint16_t oldColumn, uint16_t newColumn) const;
  virtual void Notify_CurrentScreenChanged(uint16_t oldScreen, uint16_t newScreen) const;
  virtual void Notify_CaptionModeChanged(KDR7Line21Mode oldMode, KDR7Line21Mode newMode) const;
  virtual void Notify_ScreenCharChanged(uint16_t screen, uint16_t row, uint16_t column, uint32_t oldCodePoint,
                                        uint32_t newCodePoint) const;
  virtual void Notify_ScreenAttrChanged(uint16_t screen, uint16_t row, uint16_t column,
                                        const KDR7Line21Attributes& oldAttributes,
                                        const KDR7Line21Attributes& newAttributes) const;

  // Copying is not supported: assignment leaves the object unchanged.
  virtual CKDR7CaptionDecodeChannel608& operator=(const CKDR7CaptionDecodeChannel608&) { return *this; }

  static std::string GetStatTitle(_CaptionDecode608Stats index);
  // While true, every cell read by any decoder reads the class-wide test screen.
  static bool sStaticBackBufferTestMode;

  // The attributes the next plain characters are written with (set by PACs, mid-row codes,
  // background and flash commands; back to defaults on a new row).
  virtual const KDR7Line21Attributes& GetPenAttributes() const { return mPenAttributes; }
  // Roll-up base row (bottom row of the roll-up window).
  virtual uint16_t GetRollUpBaseRow() const { return mRollUpBaseRow; }

 protected:
  uint16_t WriteScreen() const;
  std::string CursorTag() const;
  void Count(_CaptionDecode608Stats index);
  void CopyRow(uint16_t screen, uint16_t fromRow, uint16_t toRow);
  void ClearRow(uint16_t screen, uint16_t row);
  void ScrollUp(uint16_t screen, uint16_t top, uint16_t base);
  void SetPen(const KDR7Line21Attributes& attributes) { mPenAttributes = attributes; }
  void ResetPen() { mPenAttributes = KDR7Line21Attributes(); }

 private:
  CKDR7CaptionDecodeChannel608(const CKDR7CaptionDecodeChannel608&) = delete;
  // A cell's character and attributes (0 and none outside the screens), for readers already
  // holding mChannelLock.
  uint32_t CellCharacter(uint16_t screen, uint16_t row, uint16_t column) const;
  KDR7Line21Attributes CellAttributes(uint16_t screen, uint16_t row, uint16_t column) const;

  uint32_t mCharacters[2][kRows + 1][kColumns + 1];
  KDR7Line21Attributes mAttributes[2][kRows + 1][kColumns + 1];
  ZUKLock* mChannelLock;
  uint16_t mDisplayedScreen;
  uint16_t mRow;
  uint16_t mColumn;
  uint16_t mRollUpBaseRow;
  uint16_t mTextModeRowCount;
  KDR7Line21Attributes mTextModeAttributes;
  KDR7Line21Mode mCaptionMode;
  KDR7Line21Channel mChannel;
  KDR7Line21CharacterSet mCharacterSet;
  std::set<int> mDebugRows;
  std::set<int> mDebugColumns;
  KDR7Caption608ChangeNotifier mCallback;
  void* mCallbackUserData;
  std::vector<uint32_t> mStats;
  mutable ZUKLock mStatsLock;
  KDR7Line21Attributes mPenAttributes;
  // The cell the last character was written to (row 0: none), for extended characters.
  uint16_t mLastCharRow;
  uint16_t mLastCharColumn;
};

#endif  // ZUKCC_KDR7CAPTIONDECODECHANNEL608_H
