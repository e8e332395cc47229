// Extended Data Services (XDS) on line 21 of field 2: assembles packets per type and
// writes a readable report of each completed packet to the caption log.
#ifndef ZUKCC_KDR7XDSDECODECHANNEL608_H
#define ZUKCC_KDR7XDSDECODECHANNEL608_H

#include <cstdint>
#include <string>

#include "kdr7caption608changeinfo.h"
#include "kdr7caption608types.h"
#include "kdr7captionlogconfig.h"
#include "system/refptr.h"

// Byte pairs enter the decoder through NewData, and every packet class has a handler with that
// same signature. The current class and type persist between calls, beside one collector per type
// number, so a pair has meaning only in the context of those before it and pairs must arrive in
// transmission order. A single callback slot serves whoever wants to hear about changes.
enum KDR7_CC608_XDSClass : uint32_t {
  KDR7_CC608_XDSClass_Unknown = 0,
  KDR7_CC608_XDSClass_Current = 1,
  KDR7_CC608_XDSClass_Future = 2,
  KDR7_CC608_XDSClass_Channel = 3,
  KDR7_CC608_XDSClass_Misc = 4,
  KDR7_CC608_XDSClass_PublicService = 5,
  KDR7_CC608_XDSClass_Reserved = 6,
  KDR7_CC608_XDSClass_PrivateData = 7,
};

// Types 1-32 (0: unknown); see GetTypeString.
typedef uint32_t KDR7_CC608_XDSType;
// Array size, not the highest type: indexes 0 to 32 are valid, slot 0 being the unknown type, and
// 33 would already lie past mCollectors.
const KDR7_CC608_XDSType kKDR7XDSNumTypes = 33;

class CKDR7XDSDecodeChannel608 : public CKDR7CaptionLogConfig {
 public:
  // A plain function pointer carries no object, so a subscriber passes its own context through
  // userData.
  typedef void (*ChangeNotifier)(void* userData, const KDR7Caption608ChangeInfo& info);

  static bool Create(ZUKRefPtr<CKDR7XDSDecodeChannel608>& holder);
  CKDR7XDSDecodeChannel608();
  ~CKDR7XDSDecodeChannel608() override;

  virtual void Init();
  virtual void Reset();
  // One byte pair, parity bits removed; always true.
  virtual bool NewData(uint8_t char1, uint8_t char2, KDR7Line21Field field);
  virtual bool SubscribeChangeNotification(ChangeNotifier callback, void* userData);
  virtual bool UnsubscribeChangeNotification(ChangeNotifier callback, void* userData);
  virtual bool NewCurrentClassData(uint8_t char1, uint8_t char2, KDR7Line21Field field);
  virtual bool NewFutureClassData(uint8_t char1, uint8_t char2, KDR7Line21Field field);
  virtual bool NewChannelClassData(uint8_t char1, uint8_t char2, KDR7Line21Field field);
  virtual bool NewMiscClassData(uint8_t char1, uint8_t char2, KDR7Line21Field field);
  virtual bool NewPublicServiceClassData(uint8_t char1, uint8_t char2, KDR7Line21Field field);
  virtual bool NewReservedClassData(uint8_t char1, uint8_t char2, KDR7Line21Field field);
  virtual bool NewPrivateDataClassData(uint8_t char1, uint8_t char2, KDR7Line21Field field);
  // Assignment copies nothing: the target keeps its class, type, collected bytes and subscriber.
  virtual CKDR7XDSDecodeChannel608& operator=(const CKDR7XDSDecodeChannel608&) { return *this; }

  // Being static, it has just its arguments to work from and cannot consult the decoder's current
  // class or type.
  static KDR7Line21Channel GetCurrentChannel(uint8_t char1, uint8_t char2, KDR7Line21Field field);
  static std::string GetClassString(KDR7_CC608_XDSClass xdsClass);
  static std::string GetTypeString(KDR7_CC608_XDSType xdsType);

  KDR7_CC608_XDSClass GetCurrentClass() const { return mClass; }
  KDR7_CC608_XDSType GetCurrentType() const { return mType; }

 private:
  CKDR7XDSDecodeChannel608(const CKDR7XDSDecodeChannel608&) = delete;
  bool ClassData(KDR7_CC608_XDSClass xdsClass, uint8_t char1, uint8_t char2);
  // Unlike ClassData, this takes one byte of the pair.
  bool TypelessClassData(KDR7_CC608_XDSClass xdsClass, uint8_t char1);
  void Report(const std::string& text) const;
  void ReportPacket(KDR7_CC608_XDSType type) const;

  struct Collector {
    uint8_t bytes[33];  // 32 data bytes and a terminating zero
    int32_t count;
    // Same size as bytes: room for 32 characters and the terminator.
    char text[33];
  };

  KDR7_CC608_XDSClass mClass;
  KDR7_CC608_XDSType mType;
  // Slots have no class dimension, so type 3 of two different classes shares one collector.
  Collector mCollectors[kKDR7XDSNumTypes];
  // One slot, hence one subscriber at a time.
  ChangeNotifier mCallback;
  void* mCallbackUserData;
};

#endif  // ZUKCC_KDR7XDSDECODECHANNEL608_H
